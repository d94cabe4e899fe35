#pragma once

#include "PartinWhere.h"
#include "PartinstailSet.h"
#include "ui/ListFrm.h"

#include <QColor>

class QAction;
class TPartinSearchBar;

// "备件申购明细": bill lines with their bills, coloured by what is still in transit.
class TPartinstailReportFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TPartinstailReportFrm(QWidget* parent = nullptr);

    TPartinstailSet& Lines() { return m_lines; }
    TPartinWhere& Where() { return m_where; }
    TPartinSearchBar* SearchBar() const { return m_searchBar; }
    QAction* NewAction() const { return m_new; }
    QAction* OpenAction() const { return m_open; }

    // The font colour of a grid row: green in transit, black arrived, dark red over-arrived.
    QColor RowColor(int row) const;

    void SearchClick();
    void NewClick();
    void OpenClick();

private:
    TPartinstailSet m_lines;
    TPartinWhere m_where;
    TPartinSearchBar* m_searchBar;
    QAction* m_new;
    QAction* m_open;
};
