/*
 * A tab in the machine's detail panel listing the accessories of one machine. Load clears the
 * conditions, sets the machine id and reopens the set; add, edit and delete go through the shared
 * editing functions, and the more button opens the list of every machine.
 */
#include "AssetAccessoriesFra.h"

#include "AccessoryEditing.h"
#include "AccessoryReportFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/mainFrm.h"

#include <QAction>

namespace {
constexpr int kLayout = 107;
}

TAssetAccessoriesFra::TAssetAccessoriesFra(QWidget* parent) : TAssetRecordsFra(parent) {
    setObjectName(QStringLiteral("AssetAccessoriesFra"));
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    SetRows(m_accessories.Query(), kLayout);
    m_commands = AddRecordCommands([this] { AddClick(); }, [this] { EditClick(); }, [this] { DeleteClick(); });
    m_list = TAssetRecordsFra::AddButton(QStringLiteral("更多..."), [this] { ListClick(); });
}

void TAssetAccessoriesFra::Load(int assetId) {
    // Clearing first drops any condition left from the previous machine.
    m_where.Clear();
    m_where.AssetIdFld->SetAsInteger(assetId);
    m_accessories.OpenByWhere(m_where);
}

void TAssetAccessoriesFra::AddClick() {
    // With no machine loaded (id 0 or less) nothing is added.
    if (AssetId() <= 0) return;
    AddAccessory(m_accessories, AssetId(), this);
}

void TAssetAccessoriesFra::EditClick() {
    EditAccessory(m_accessories, this);
}

void TAssetAccessoriesFra::DeleteClick() {
    DeleteAccessory(m_accessories);
}

void TAssetAccessoriesFra::ListClick() {
    TmainFrm* main = TmainFrm::Instance();
    // Without a main window the list opens as a standalone window.
    if (!main) {
        (new TAccessoryReportFrm)->show();
        return;
    }
    // The main command is preferred when present; otherwise the list opens as a child and joins
    // the navigation.
    if (QAction* command = main->Command(TMainSlot::Accessories))
        command->trigger();
    else if (TBasicFrm* window = main->OpenChild<TAccessoryReportFrm>())
        window->AddToNavigation();
}
