/*
 * The accidents page of one machine. Load clears the conditions, narrows them to the machine and
 * reopens the set. Add and edit go through EditAccident and first check CanManageAccidents. The
 * same edit and delete lambdas serve the context menu, the buttons and, for edit, the double
 * click.
 */
#include "AssetAccidentsFra.h"

#include "AccidentEditing.h"

namespace {
constexpr int kLayout = 133;
constexpr int kReportGroup = 124;
}

TAssetAccidentsFra::TAssetAccidentsFra(QWidget* parent) : TAssetRecordsFra(parent) {
    SetRows(m_accidents.Query(), kLayout);
    // The report group is printed together with the machine's data.
    SetPrintingWithMachine(kReportGroup, m_accidents.Query());
    const auto editClick = [this] { EditClick(); };
    const auto deleteClick = [this] { DeleteAccident(m_accidents); };
    AddMenuCommand(QStringLiteral("修改"), editClick);
    AddMenuCommand(QStringLiteral("删除"), deleteClick);
    m_add = TAssetRecordsFra::AddButton(QStringLiteral("添加"), [this] { AddClick(); });
    m_edit = TAssetRecordsFra::AddButton(QStringLiteral("修改"), editClick);
    m_delete = TAssetRecordsFra::AddButton(QStringLiteral("删除"), deleteClick);
    m_more = AddMenuButton(QStringLiteral("更多...↓"));
    SetDoubleClick(editClick);
}

void TAssetAccidentsFra::Load(int assetId) {
    // Clearing first drops whatever the previous machine set, so AssetId is the only condition.
    m_where.Clear();
    m_where.AssetIdFld->SetAsInteger(assetId);
    m_accidents.Search(m_where);
}

void TAssetAccidentsFra::AddClick() {
    // Needs the manage right and a loaded machine; an id of 0 or less means none is shown.
    if (!CanManageAccidents() || AssetId() <= 0) return;
    EditAccident(m_accidents, true, AssetId(), this);
}

void TAssetAccidentsFra::EditClick() {
    if (!CanManageAccidents()) return;
    const DataSet& data = m_accidents.Query();
    if (!data.Active() || data.IsEmpty()) return;
    // The editor gets the row's own machine, which on this page is the loaded one.
    EditAccident(m_accidents, false, m_accidents.AssetIdFld->AsInteger(), this);
}
