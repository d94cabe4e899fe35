/*
 * Declares the bill query window: a list of inbound bills over m_bills, with the search conditions
 * held in m_where. The accessors expose the set, the conditions, the search bar and the open
 * command.
 */
#pragma once

#include "PartinSet.h"
#include "PartinWhere.h"
#include "ui/ListFrm.h"

class QAction;
class TPartinSearchBar;

// "备件申购单查询": the bills meeting the search panel's conditions.
class TPartinbillReportFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TPartinbillReportFrm(QWidget* parent = nullptr);

    TPartinSet& Bills() { return m_bills; }
    TPartinWhere& Where() { return m_where; }
    TPartinSearchBar* SearchBar() const { return m_searchBar; }
    QAction* OpenAction() const { return m_open; }

    void SearchClick();
    void OpenClick();

private:
    TPartinSet m_bills;
    TPartinWhere m_where;
    TPartinSearchBar* m_searchBar;
    QAction* m_open;
};
