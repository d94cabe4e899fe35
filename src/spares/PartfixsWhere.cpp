/*
 * Builds the conditions of the installation list as fields of one condition row and turns them
 * into the list's where clause; PickAsset sets the machine condition from the machine picker.
 */
#include "PartfixsWhere.h"

#include "equipment/AssetLabels.h"
#include "equipment/AssetRestriction.h"
#include "equipment/AssetPickerFrm.h"
#include "platform/dataset/DataSource.h"

#include <QDialog>

TPartfixsWhere::TPartfixsWhere() {
    FixIdFld = AddValue(FieldKind::Integer, "FixId");
    AddPartFields();
    AssetIdFld = AddValue(FieldKind::Integer, "AssetId");
    AddAssetCode();
    AddAssetName();
    AssetPartnoFld = AddText("AssetPartno", 50, AssetLabel(QStringLiteral("PartNo")));
    Fixtime1Fld = AddValue(FieldKind::DateTime, "Fixtime1", QStringLiteral("安装日期"));
    Fixtime2Fld = AddValue(FieldKind::DateTime, "Fixtime2", QStringLiteral("-"));
    FixmanFld = AddText("Fixman", 50, QStringLiteral("安装人"));
    Unfixtime1Fld = AddValue(FieldKind::DateTime, "Unfixtime1", QStringLiteral("拆卸日期"));
    Unfixtime2Fld = AddValue(FieldKind::DateTime, "Unfixtime2", QStringLiteral("-"));
    UnfixmanFld = AddText("Unfixman", 50, QStringLiteral("拆卸人"));
    UnfixReasonFld = AddText("Unfixreason", 50, QStringLiteral("拆卸原因"));
    RemarksFld = AddText("Remarks", 50, QStringLiteral("备注"));
    // The row is created only after every field is declared.
    CreateConditionRow();
}

QString TPartfixsWhere::Conditions() {
    // Typed values are committed first, so a search uses what is on screen.
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and Id=%d", *FixIdFld);
    AddPartClause(c);
    // A machine narrows the list only when its Id is above 0.
    if (AssetIdFld->AsInteger() > 0) c.AddInteger("%s and EqiId=%d", *AssetIdFld);
    // Each date range runs from its first date, inclusive, to its second, exclusive.
    c.AddDateFrom("%s and FixTime>=%s", *Fixtime1Fld);
    c.AddDateTo("%s and FixTime<%s", *Fixtime2Fld);
    c.AddDateFrom("%s and UnfixTime>=%s", *Unfixtime1Fld);
    c.AddDateTo("%s and UnfixTime<%s", *Unfixtime2Fld);
    c.AddText("%s and Fixman='%s'", *FixmanFld);
    c.AddText("%s and Unfixman='%s'", *UnfixmanFld);
    // The doubled percent signs yield a literal % around the value, so reason and remarks match by
    // substring while installer and remover must match exactly.
    c.AddText("%s and UnfixReason like '%%%s%%'", *UnfixReasonFld);
    c.AddText("%s and Remarks like '%%%s%%'", *RemarksFld);
    // Machines the operator may not see are excluded by their EqiId.
    AddVisibleAssets(c, QStringLiteral("EqiId"));
    return c.Where();
}

void TPartfixsWhere::PickAsset(DataSource& source, QWidget* parent) {
    const int current = AssetIdFld->IsNull() ? -1 : AssetIdFld->AsInteger();
    ::PickAsset(current, [this, &source](const TAssetData& asset) {
        AssetIdFld->SetAsInteger(asset.Id);
        AssetCodeFld->SetAsString(asset.Code);
        AssetNameFld->SetAsString(asset.EqiName);
        AssetPartnoFld->SetAsString(asset.PartNo);
        // Refresh makes the bound panel inputs show the picked machine.
        source.Refresh();
        return int(QDialog::Accepted);
    }, parent);
}
