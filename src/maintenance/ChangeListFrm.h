/*
 * Declares the change request list window, which owns the result set and the conditions it
 * searches with, and exposes its commands and search panel controls to callers.
 */
#pragma once

#include "ChangeWhere.h"
#include "ChangesSet.h"
#include "ui/ListFrm.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class TjtDateTimePicker;

// "设备变更": the change requests of every machine, narrowed by the search panel; it opens
// on the requests still waiting for approval.
class TChangeListFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TChangeListFrm(QWidget* parent = nullptr);
    ~TChangeListFrm() override;

    // Callers get references to the same set and conditions the grid and the search panel use,
    // valid as long as the window lives.
    TChangesSet& Changes() { return m_changes; }
    TChangeWhere& Where() { return m_where; }

    // Each of these returns a pointer set once during construction, the controls through
    // CreateSearchPanel.
    QAction* ApplyAction() const { return m_apply; }
    QAction* ApproveAction() const { return m_approve; }
    TjtDateTimePicker* DateFromEdit() const { return m_dateFrom; }
    TjtDateTimePicker* DateToEdit() const { return m_dateTo; }
    QLineEdit* ItemEdit() const { return m_item; }
    QLineEdit* Value1Edit() const { return m_value1; }
    QLineEdit* Value2Edit() const { return m_value2; }
    QLineEdit* ReasonEdit() const { return m_reason; }
    QComboBox* ChgmanCombo() const { return m_chgman; }
    QComboBox* SanctionmanCombo() const { return m_sanctionman; }
    QLineEdit* RemarksEdit() const { return m_remarks; }
    QComboBox* StateCombo() const { return m_state; }
    QLineEdit* CodeEdit() const { return m_code; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* ClassEdit() const { return m_class; }
    QLineEdit* DeptEdit() const { return m_dept; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }

    // SearchClick reloads with the current conditions and ResetClick clears them through the base
    // window; the panel's two buttons are connected to these same methods.
    void SearchClick();
    void ResetClick();
    void PickClassClick();
    void PickDeptClick();

private:
    QWidget* CreateSearchPanel();
    void ApplyClick();
    void ApproveClick();
    // The commands follow the selection, and 批准 reads 撤消 on an approved request.
    void UpdateActions();

    // Members are constructed before the constructor body runs, so SetRows, the printing setup and
    // the bindings find the set and conditions ready.
    TChangesSet m_changes;
    TChangeWhere m_where;
    QAction* m_apply = nullptr;
    QAction* m_approve = nullptr;
    // Controls created on the search panel and bound there to the m_where fields of the same
    // names.
    TjtDateTimePicker* m_dateFrom = nullptr;
    TjtDateTimePicker* m_dateTo = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_value1 = nullptr;
    QLineEdit* m_value2 = nullptr;
    QLineEdit* m_reason = nullptr;
    QComboBox* m_chgman = nullptr;
    QComboBox* m_sanctionman = nullptr;
    QLineEdit* m_remarks = nullptr;
    QComboBox* m_state = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_class = nullptr;
    QLineEdit* m_dept = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
};
