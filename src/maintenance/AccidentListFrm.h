/*
 * Declares the accident list window. It holds its accident set and condition set by value, so both
 * live exactly as long as the window. It also keeps pointers to the search editors, the two panel
 * buttons and the 统计 action, which the constructor assigns through CreateSearchPanel and
 * AddCommand. Accessors expose the sets and these widgets, and the search, reset and picking
 * handlers are public.
 */
#pragma once

#include "AccidentSet.h"
#include "AccidentWhere.h"
#include "ui/ListFrm.h"

class DataSource;
class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class TjtDateTimePicker;

// "设备事故": the accidents of every machine, narrowed by the search panel above the list.
class TAccidentListFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TAccidentListFrm(QWidget* parent = nullptr);
    ~TAccidentListFrm() override;

    // Changes made to Where() take effect at the next SearchClick, which reads m_where.
    TAccidentSet& Accidents() { return m_accidents; }
    TAccidentWhere& Where() { return m_where; }

    // The action returned by AddCommand for 统计.
    QAction* CountAction() const { return m_count; }
    QLineEdit* CodeEdit() const { return m_code; }
    QLineEdit* ClassEdit() const { return m_class; }
    QLineEdit* DeptEdit() const { return m_dept; }
    TjtDateTimePicker* DateFromEdit() const { return m_dateFrom; }
    TjtDateTimePicker* DateToEdit() const { return m_dateTo; }
    QComboBox* GradeCombo() const { return m_grade; }
    QComboBox* NatureCombo() const { return m_nature; }
    QLineEdit* MoneyFromEdit() const { return m_moneyFrom; }
    QLineEdit* MoneyToEdit() const { return m_moneyTo; }
    QLineEdit* KeywordEdit() const { return m_keyword; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }

    // Public handlers; the constructor connects SearchClick and ResetClick, and PickClassClick and
    // PickDeptClick act on m_where's class and department.
    void SearchClick();
    void ResetClick();
    void PickClassClick();
    void PickDeptClick();

private:
    QWidget* CreateSearchPanel();
    void AddClick();
    void EditClick();
    void CountClick();

    TAccidentSet m_accidents;
    TAccidentWhere m_where;
    QAction* m_count = nullptr;
    // These three come from MachineInputs rather than being created by this class.
    QLineEdit* m_code = nullptr;
    QLineEdit* m_class = nullptr;
    QLineEdit* m_dept = nullptr;
    TjtDateTimePicker* m_dateFrom = nullptr;
    TjtDateTimePicker* m_dateTo = nullptr;
    QComboBox* m_grade = nullptr;
    QComboBox* m_nature = nullptr;
    QLineEdit* m_moneyFrom = nullptr;
    QLineEdit* m_moneyTo = nullptr;
    QLineEdit* m_keyword = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
};
