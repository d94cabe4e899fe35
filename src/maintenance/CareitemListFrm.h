#pragma once

#include "CareitemSet.h"
#include "CareitemWhere.h"
#include "ui/ListFrm.h"

class QAction;
class QToolButton;
class TCareSearchPanel;

// "保养点": the maintenance items of every machine; it opens on the items that are due.
class TCareitemListFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TCareitemListFrm(QWidget* parent = nullptr);
    ~TCareitemListFrm() override;

    TCareitemSet& Items() { return m_items; }
    TCareitemWhere& Where() { return m_where; }
    TCareSearchPanel* SearchPanel() const { return m_panel; }
    QToolButton* CareButton() const { return m_careButton; }

    QAction* HideAction() const { return m_hide; }
    QAction* AddCareAction() const { return m_addCare; }
    QAction* EditLastCareAction() const { return m_editLastCare; }
    QAction* ShowCaresAction() const { return m_showCares; }
    QAction* ImportAction() const { return m_import; }
    // Picks machines one after another and loads each one's items from a spreadsheet.
    void ImportClick();

    void SearchClick();
    // Whether a row's next due date has come (or it has none): such rows are drawn green.
    static bool DueOrUnplanned(const QVariant& nextCaredate);

private:
    void AddItemCommands();
    void AddCareCommands();
    void AddCareButton();
    void ShowDueRows();
    void AddClick();
    void ShowCaresClick();

    TCareitemSet m_items;
    TCareitemWhere m_where;
    TCareSearchPanel* m_panel;
    QToolButton* m_careButton = nullptr;
    QAction* m_hide = nullptr;
    QAction* m_import = nullptr;
    QAction* m_addCare = nullptr;
    QAction* m_editLastCare = nullptr;
    QAction* m_showCares = nullptr;
};
