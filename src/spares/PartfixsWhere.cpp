#include "PartfixsWhere.h"

#include "PartLabels.h"
#include "equipment/AssetLabels.h"

TPartfixsWhere::TPartfixsWhere() {
    FixIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("FixId"), 0, true, QString());
    PartIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("PartId"), 0, true, QString());
    PartS1Fld = AddText("PartS1", 50, PartLabel(QStringLiteral("S1")));
    PartS2Fld = AddText("PartS2", 50, PartLabel(QStringLiteral("S2")));
    PartS3Fld = AddText("PartS3", 50, PartLabel(QStringLiteral("S3")));
    AssetIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("AssetId"), 0, true, QString());
    AssetCodeFld = AddText("AssetCode", 50, AssetLabel(QStringLiteral("Code")));
    AssetNameFld = AddText("AssetName", 50, AssetLabel(QStringLiteral("EqiName")));
    AssetPartnoFld = AddText("AssetPartno", 50, AssetLabel(QStringLiteral("PartNo")));
    Fixtime1Fld = AddValue(FieldKind::DateTime, "Fixtime1", QStringLiteral("安装日期"));
    Fixtime2Fld = AddValue(FieldKind::DateTime, "Fixtime2", QStringLiteral("-"));
    FixmanFld = AddText("Fixman", 50, QStringLiteral("安装人"));
    Unfixtime1Fld = AddValue(FieldKind::DateTime, "Unfixtime1", QStringLiteral("拆卸日期"));
    Unfixtime2Fld = AddValue(FieldKind::DateTime, "Unfixtime2", QStringLiteral("-"));
    UnfixmanFld = AddText("Unfixman", 50, QStringLiteral("拆卸人"));
    UnfixReasonFld = AddText("Unfixreason", 50, QStringLiteral("拆卸原因"));
    RemarksFld = AddText("Remarks", 50, QStringLiteral("备注"));
    CreateConditionRow();
}

QString TPartfixsWhere::Conditions() {
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and Id=%d", *FixIdFld);
    // Id 0 is what a cleared pick leaves behind: no part, no narrowing.
    if (PartIdFld->AsInteger() > 0) c.AddInteger("%s and PartId=%d", *PartIdFld);
    if (AssetIdFld->AsInteger() > 0) c.AddInteger("%s and EqiId=%d", *AssetIdFld);
    c.AddDateFrom("%s and FixTime>=%s", *Fixtime1Fld);
    c.AddDateTo("%s and FixTime<%s", *Fixtime2Fld);
    c.AddDateFrom("%s and UnfixTime>=%s", *Unfixtime1Fld);
    c.AddDateTo("%s and UnfixTime<%s", *Unfixtime2Fld);
    c.AddText("%s and Fixman='%s'", *FixmanFld);
    c.AddText("%s and Unfixman='%s'", *UnfixmanFld);
    c.AddText("%s and UnfixReason like '%%%s%%'", *UnfixReasonFld);
    c.AddText("%s and Remarks like '%%%s%%'", *RemarksFld);
    return c.Where();
}
