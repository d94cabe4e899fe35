#pragma once

#include "AccessoriesSet.h"
#include "AccessoriesWhere.h"
#include "AssetRecordsFra.h"

class QPushButton;

// "附件": the accessories of the machine shown in the detail panel.
class TAssetAccessoriesFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetAccessoriesFra(QWidget* parent = nullptr);

    TAccessoriesSet& Accessories() { return m_accessories; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* MenuButton() const { return m_menu; }
    QPushButton* ListButton() const { return m_list; }
    QAction* EditAction() const { return m_editAction; }
    QAction* DeleteAction() const { return m_deleteAction; }

    void AddClick();
    void EditClick();
    void DeleteClick();
    // Opens the accessory list of every machine.
    void ListClick();

protected:
    void Load(int assetId) override;

private:
    TAccessoriesSet m_accessories;
    TAccessoriesWhere m_where;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_menu;
    QPushButton* m_list;
    QAction* m_editAction;
    QAction* m_deleteAction;
};
