/*
 * Declares the change-request page of one machine. It holds its change set and conditions by
 * value, and keeps the buttons and two menu actions that the constructor creates.
 */
#pragma once

#include "ChangeWhere.h"
#include "ChangesSet.h"
#include "equipment/AssetRecordsFra.h"

class QAction;
class QPushButton;

// "变更": the change requests of the machine shown in the detail panel.
class TAssetChangesFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetChangesFra(QWidget* parent = nullptr);

    // The page's change requests, reopened by every Load.
    TChangesSet& Changes() { return m_changes; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* ApproveButton() const { return m_approve; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* MoreButton() const { return m_more; }

protected:
    void Load(int assetId) override;

private:
    void ApplyClick();
    void ApproveClick();
    // 批准 reads 撤消 on an approved request.
    void UpdateCaption();

    TChangesSet m_changes;
    TChangeWhere m_where;
    // All assigned in the constructor.
    QPushButton* m_apply;
    QPushButton* m_approve;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_more;
    // Kept because UpdateCaption sets the approve action's text and the double click triggers the
    // edit action.
    QAction* m_approveAction;
    QAction* m_editAction;
};
