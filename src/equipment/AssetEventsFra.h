/*
 * Declares the notes page of the detail panel. It loads a TEqiEventSet for the machine it is
 * given, and it hands out its command buttons and actions so that the add, edit and delete
 * handlers and the code around it can reach them.
 */
#pragma once

#include "AssetRecordsFra.h"
#include "EqiEventSet.h"

class QAction;
class QPushButton;

// "记事": the notes kept on the machine shown in the detail panel.
class TAssetEventsFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetEventsFra(QWidget* parent = nullptr);

    void SetAssetId(int id) override;

    TEqiEventSet& Events() { return m_events; }
    QPushButton* AddButton() const { return m_commands.Add; }
    QPushButton* EditButton() const { return m_commands.Edit; }
    QPushButton* DeleteButton() const { return m_commands.Delete; }
    QPushButton* MenuButton() const { return m_commands.More; }
    QAction* DeleteAction() const { return m_commands.DeleteAction; }
    QAction* EditAction() const { return m_commands.EditAction; }

    void AddClick();
    void EditClick();
    void DeleteClick();

protected:
    void Load(int assetId) override;

private:
    // Value-initialised, so its button and action pointers start out null rather than
    // indeterminate.
    TRecordCommands m_commands{};
    TEqiEventSet m_events;
};
