/*
 * The change-request page of one machine. Every command that works on a row, in the menu and on
 * the buttons, is enabled only while the grid has a selection. The approve caption follows the
 * current request: UpdateCaption runs on selection changes and on the query's reset, row and
 * current changes. Apply and approve also update the commands and the caption directly afterwards.
 */
#include "AssetChangesFra.h"

#include "ChangeEditing.h"
#include "ui/jtDBGrid.h"

#include <QAction>
#include <QPushButton>

namespace {
constexpr int kLayout = 103;
constexpr int kReportGroup = 103;
} // namespace

TAssetChangesFra::TAssetChangesFra(QWidget* parent) : TAssetRecordsFra(parent) {
    SetRows(m_changes.Query(), kLayout);
    SetPrintingWithMachine(kReportGroup, m_changes.Query());
    const auto editClick = [this] { EditChange(m_changes, this); };
    const auto deleteClick = [this] { DeleteChange(m_changes); };
    const auto approveClick = [this] { ApproveClick(); };
    // 删除 comes first in this page's menu.
    QAction* deleteAction = AddMenuCommand(QStringLiteral("删除"), deleteClick);
    m_editAction = AddMenuCommand(QStringLiteral("修改"), editClick);
    m_approveAction = AddMenuCommand(QStringLiteral("批准"), approveClick);
    m_apply = AddButton(QStringLiteral("申请"), [this] { ApplyClick(); });
    m_approve = AddButton(QStringLiteral("批准"), approveClick, true);
    m_edit = AddButton(QStringLiteral("修改"), editClick, true);
    m_delete = AddButton(QStringLiteral("删除"), deleteClick, true);
    m_more = AddMenuButton(QStringLiteral("更多...↓"));
    // Actions and buttons are listed as QObject so one enable rule covers both; 申请 is not listed
    // because it needs no row.
    const QList<QObject*> rowCommands{deleteAction, m_editAction, m_approveAction, m_approve, m_edit, m_delete};
    for (QObject* command : rowCommands) SetEnabledWhen(command, [this] { return Grid()->SelectedCount() > 0; });
    // Double click goes through the edit action rather than calling EditChange directly.
    SetDoubleClick([this] { m_editAction->trigger(); });
    connect(Grid(), &TjtDBGrid::selectChanged, this, &TAssetChangesFra::UpdateCaption);
    connect(&m_changes.Query(), &DataSet::reset, this, &TAssetChangesFra::UpdateCaption);
    connect(&m_changes.Query(), &DataSet::rowChanged, this, &TAssetChangesFra::UpdateCaption);
    connect(&m_changes.Query(), &DataSet::currentChanged, this, &TAssetChangesFra::UpdateCaption);
    // Sets the initial enabled state and caption before any row is shown.
    UpdateCommands();
    UpdateCaption();
}

void TAssetChangesFra::Load(int assetId) {
    m_where.Clear();
    m_where.AssetIdFld->SetAsInteger(assetId);
    m_changes.Search(m_where);
}

void TAssetChangesFra::ApplyClick() {
    // Needs a loaded machine.
    if (AssetId() <= 0) return;
    ApplyChange(m_changes, AssetId(), this);
    UpdateCommands();
    UpdateCaption();
}

void TAssetChangesFra::ApproveClick() {
    ApproveChange(m_changes);
    UpdateCommands();
    UpdateCaption();
}

void TAssetChangesFra::UpdateCaption() {
    // The menu action copies the button's text, so both read alike.
    m_approve->setText(ApproveCaption(m_changes));
    m_approveAction->setText(m_approve->text());
}
