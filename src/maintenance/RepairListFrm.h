/*
 * Declares the repair list window, which owns the repair rows shown in its grid and the condition
 * row that its search panel edits. Public accessors hand out the panel's inputs, the hide action
 * and both sets. SearchClick opens m_repairs from m_where, ResetClick clears the conditions, and
 * PickDeptClick fills the department condition.
 */
#pragma once

#include "RepairSet.h"
#include "RepairWhere.h"
#include "ui/ListFrm.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class TjtDateTimePicker;

// "设备维修": the repairs of every machine, open ones first, narrowed by the search panel.
class TRepairListFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TRepairListFrm(QWidget* parent = nullptr);
    ~TRepairListFrm() override;

    TRepairSet& Repairs() { return m_repairs; }
    TRepairWhere& Where() { return m_where; }

    QAction* HideAction() const { return m_hide; }
    TjtDateTimePicker* SendDateFromEdit() const { return m_sendFrom; }
    TjtDateTimePicker* SendDateToEdit() const { return m_sendTo; }
    TjtDateTimePicker* RepairDateFromEdit() const { return m_repairFrom; }
    TjtDateTimePicker* RepairDateToEdit() const { return m_repairTo; }
    QComboBox* ClassCombo() const { return m_class; }
    QComboBox* HandmanCombo() const { return m_handman; }
    QComboBox* FactoryCombo() const { return m_factory; }
    QComboBox* SanctionmanCombo() const { return m_sanctionman; }
    QComboBox* StateCombo() const { return m_state; }
    QLineEdit* KeywordEdit() const { return m_keyword; }
    QLineEdit* DeptEdit() const { return m_dept; }
    QLineEdit* CodeEdit() const { return m_code; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }

    void SearchClick();
    void ResetClick();
    void PickDeptClick();
    // The colour a row's text is drawn in: green while the repair is open.
    QColor RowColor(int row) const;

private:
    QWidget* CreateSearchPanel();
    void EditClick();
    void KeepShown(const QList<int>& written);
    void HideClick();

    // Both sets are held by value. The grid shows m_repairs' query and the panel is bound to
    // m_where, so both live as long as the window does.
    TRepairSet m_repairs;
    TRepairWhere m_where;
    // Set in the constructor and in CreateSearchPanel; null before those run.
    QAction* m_hide = nullptr;
    TjtDateTimePicker* m_sendFrom = nullptr;
    TjtDateTimePicker* m_sendTo = nullptr;
    TjtDateTimePicker* m_repairFrom = nullptr;
    TjtDateTimePicker* m_repairTo = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_handman = nullptr;
    QComboBox* m_factory = nullptr;
    QComboBox* m_sanctionman = nullptr;
    QComboBox* m_state = nullptr;
    QLineEdit* m_keyword = nullptr;
    QLineEdit* m_dept = nullptr;
    QLineEdit* m_code = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
};
