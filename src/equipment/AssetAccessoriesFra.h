/*
 * Declares the machine's accessory tab: it owns the record set and the conditions it narrows to
 * one machine, and the buttons and actions built by AddRecordCommands, which the getters expose.
 * Load is the override that reopens the set for a given machine id.
 */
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
    QPushButton* AddButton() const { return m_commands.Add; }
    QPushButton* EditButton() const { return m_commands.Edit; }
    QPushButton* DeleteButton() const { return m_commands.Delete; }
    QPushButton* MenuButton() const { return m_commands.More; }
    QPushButton* ListButton() const { return m_list; }
    QAction* EditAction() const { return m_commands.EditAction; }
    QAction* DeleteAction() const { return m_commands.DeleteAction; }

    void AddClick();
    void EditClick();
    void DeleteClick();
    // Opens the accessory list of every machine.
    void ListClick();

protected:
    void Load(int assetId) override;

private:
    // Filled from AddRecordCommands in the constructor.
    TRecordCommands m_commands{};
    TAccessoriesSet m_accessories;
    TAccessoriesWhere m_where;
    // Set in the constructor to the more button.
    QPushButton* m_list;
};
