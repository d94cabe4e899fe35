/*
 * Declares the consumption window. It owns the listing set and its conditions by value, so both
 * live exactly as long as the window. The widget pointers start null: CreateSearchPanel, called
 * from the constructor, fills the panel widgets, and the constructor's AddCommand fills m_open.
 * The accessors expose these parts. The click handlers are public, so they can be called directly
 * as well as through the buttons.
 */
#pragma once

#include "PartuseUnionSet.h"
#include "PartuseWhere.h"
#include "ui/ListFrm.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class TjtDateTimePicker;

// "备件消耗明细": the parts used by repairs and by care records, each row opening its bill.
class TPartustailReportFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TPartustailReportFrm(QWidget* parent = nullptr);

    TPartuseUnionSet& Usage() { return m_usage; }
    TPartuseWhere& Where() { return m_where; }
    QComboBox* KindCombo() const { return m_kind; }
    TjtDateTimePicker* DateFromEdit() const { return m_dateFrom; }
    TjtDateTimePicker* DateToEdit() const { return m_dateTo; }
    QComboBox* ManCombo() const { return m_man; }
    QLineEdit* PartEdit() const { return m_part; }
    QLineEdit* AssetEdit() const { return m_asset; }
    QLineEdit* DeptEdit() const { return m_dept; }
    QToolButton* SearchButton() const { return m_search; }
    QToolButton* ResetButton() const { return m_reset; }
    QAction* OpenAction() const { return m_open; }

    void SearchClick();
    void ResetClick();
    void OpenClick();
    void PickPartClick();
    void PickAssetClick();
    void PickDeptClick();

private:
    QWidget* CreateSearchPanel();

    // The search fills this set from m_where's conditions, and OpenClick reads its current row's
    // RepairId and CarecordId.
    TPartuseUnionSet m_usage;
    TPartuseWhere m_where;
    QComboBox* m_kind = nullptr;
    TjtDateTimePicker* m_dateFrom = nullptr;
    TjtDateTimePicker* m_dateTo = nullptr;
    QComboBox* m_man = nullptr;
    QLineEdit* m_part = nullptr;
    QLineEdit* m_asset = nullptr;
    QLineEdit* m_dept = nullptr;
    QToolButton* m_search = nullptr;
    QToolButton* m_reset = nullptr;
    QAction* m_open = nullptr;
};
