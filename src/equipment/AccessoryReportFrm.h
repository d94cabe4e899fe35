/*
 * Declares the accessory list window, which owns its record set and its conditions as members, so
 * the grid, printing and stat window read from objects that live as long as the window. The
 * getters hand out the commands and inputs made in the constructor and find panel, and the click
 * handlers are public so they can be called directly.
 */
#pragma once

#include "AccessoriesSet.h"
#include "AccessoriesWhere.h"
#include "ui/ListFrm.h"

class DataSource;
class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

// "设备附件": the accessories of every machine, narrowed by the find panel above the list.
class TAccessoryReportFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TAccessoryReportFrm(QWidget* parent = nullptr);
    ~TAccessoryReportFrm() override;

    TAccessoriesSet& Accessories() { return m_accessories; }
    TAccessoriesWhere& Where() { return m_where; }
    // The panel made by CreateFindPanel and given to SetSearchPanel.
    QWidget* FindPanel() const { return SearchPanel(); }

    QAction* StatAction() const { return m_stat; }
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PartNoEdit() const { return m_partNo; }
    QLineEdit* MadeinEdit() const { return m_madein; }
    QComboBox* ClassCombo() const { return m_class; }
    QLineEdit* AssetCodeEdit() const { return m_assetCode; }
    QLineEdit* AssetNameEdit() const { return m_assetName; }
    QLineEdit* DeptEdit() const { return m_dept; }
    QLineEdit* AssetClassEdit() const { return m_assetClass; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }

    void SearchClick();
    void ResetClick();
    void PickDeptClick();
    void PickClassClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void StatClick();

private:
    QWidget* CreateFindPanel();

    // Declared before the conditions, so the set is constructed first and destroyed last.
    TAccessoriesSet m_accessories;
    TAccessoriesWhere m_where;
    // Filled by the constructor; the input pointers below are filled by CreateFindPanel.
    QAction* m_stat = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_partNo = nullptr;
    QLineEdit* m_madein = nullptr;
    QComboBox* m_class = nullptr;
    QLineEdit* m_assetCode = nullptr;
    QLineEdit* m_assetName = nullptr;
    QLineEdit* m_dept = nullptr;
    QLineEdit* m_assetClass = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
};
