/*
 * Declares the maintenance-item page of one machine. It holds the care-item set and conditions by
 * value, and keeps the buttons and the last-care action from the constructor, of which only the
 * import button may stay null.
 */
#pragma once

#include "CareitemSet.h"
#include "CareitemWhere.h"
#include "equipment/AssetRecordsFra.h"

class QPushButton;

// "保养点": the maintenance items of the machine shown in the detail panel.
class TAssetCaresFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetCaresFra(QWidget* parent = nullptr);

    // The page's items, reopened by every Load.
    TCareitemSet& Items() { return m_items; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* CareButton() const { return m_care; }
    QPushButton* RepairButton() const { return m_repair; }
    QPushButton* MoreButton() const { return m_more; }
    // Null while no spreadsheet import is installed.
    QPushButton* ImportButton() const { return m_import; }
    // The 修改上一次保养记录 menu action.
    QAction* EditLastCareAction() const { return m_editLastCare; }

protected:
    void Load(int assetId) override;

private:
    void DeleteClick();
    void RepairClick();

    TCareitemSet m_items;
    TCareitemWhere m_where;
    // Assigned in the constructor.
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_care;
    QPushButton* m_repair;
    QPushButton* m_more;
    QPushButton* m_import = nullptr;
    QAction* m_editLastCare;
};
