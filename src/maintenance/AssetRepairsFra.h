/*
 * Declares the repairs page of a machine's detail panel, a kind of records frame. It holds a
 * repair set and its conditions, and the buttons and actions that act on them. Load(assetId)
 * overrides the frame's loading for one machine. The button and action getters let other code
 * reach the commands.
 */
#pragma once

#include "RepairSet.h"
#include "RepairWhere.h"
#include "equipment/AssetRecordsFra.h"

class QPushButton;

// "维修记录": the repairs of the machine shown in the detail panel.
class TAssetRepairsFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetRepairsFra(QWidget* parent = nullptr);

    TRepairSet& Repairs() { return m_repairs; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* RefreshButton() const { return m_refresh; }
    QPushButton* MenuButton() const { return m_menu; }
    QAction* EditAction() const { return m_edit; }
    QAction* DeleteAction() const { return m_delete; }

protected:
    void Load(int assetId) override;

private:
    void OpenClick();
    void RefreshClick();

    TRepairSet m_repairs;
    TRepairWhere m_where;
    QPushButton* m_add;
    QPushButton* m_open;
    QPushButton* m_refresh;
    QPushButton* m_menu;
    QAction* m_edit;
    QAction* m_delete;
};
