#pragma once

#include "CarecordSet.h"
#include "CareitemWhere.h"
#include "ui/ListFrm.h"

class QAction;
class TCareSearchPanel;

// "保养记录": the care records of every machine; it starts empty until searched.
class TCarecordListFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TCarecordListFrm(QWidget* parent = nullptr);
    ~TCarecordListFrm() override;

    // The open list, brought forward, or a new one opened the way the main window opens it.
    static TCarecordListFrm* Open();

    TCarecordSet& Records() { return m_records; }
    TCarecordWhere& Where() { return m_where; }
    TCareSearchPanel* SearchPanel() const { return m_panel; }
    QAction* HideAction() const { return m_hide; }

    void SearchClick();
    // The records of one item; later searches are not limited to it.
    void ShowItem(int itemId);
    // The care record bill on the current record; the list follows what it changed.
    void EditClick();

private:
    TCarecordSet m_records;
    TCarecordWhere m_where;
    TCareSearchPanel* m_panel;
    QAction* m_hide = nullptr;
};
