/*
 * Builds the WHERE text for the two branches of the consumption listing from one set of condition
 * fields. The constructor declares the fields and then the condition row. MaintenanceConditions
 * and RepairConditions each call Conditions with their branch's date and operator columns and the
 * 类别 of the other kind, so the part, machine, department and visibility terms are the same in
 * both.
 */
#include "PartuseWhere.h"

#include "equipment/AssetLabels.h"
#include "equipment/AssetRestriction.h"

TPartuseWhere::TPartuseWhere() {
    AddPartFields();
    AssetIdFld = AddValue(FieldKind::Integer, "AssetId");
    AddAssetCode();
    AddAssetName();
    AssetPartnoFld = AddText("AssetPartno", 50, AssetLabel(QStringLiteral("PartNo")));
    UseItemFld = AddText("UseItem", 30, QStringLiteral("类别"));
    UseDate1Fld = AddValue(FieldKind::DateTime, "UseDate1", QStringLiteral("消耗日期"));
    UseDate2Fld = AddValue(FieldKind::DateTime, "UseDate2", QStringLiteral("-"));
    UsemanFld = AddText("Useman", 30, QStringLiteral("操作人"));
    AddAssetDept();
    CreateConditionRow();
}

QString TPartuseWhere::MaintenanceConditions() {
    return Conditions({"维修", "%s and c.crCaredate>=%s", "%s and c.crCaredate<%s", "%s and c.crCareman='%s'"});
}

QString TPartuseWhere::RepairConditions() {
    return Conditions({"保养", "%s and r.SendDate>=%s", "%s and r.SendDate<%s", "%s and r.Handman='%s'"});
}

QString TPartuseWhere::Conditions(const Columns& columns) {
    // Edits still pending in the condition row are committed first, so the fields read below hold
    // what the user typed.
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and p.Id=%d", *PartIdFld);
    c.AddInteger("%s and e.Id=%d", *AssetIdFld);
    // A 类别 naming the other branch's kind adds a term that is always false. With 类别 保养,
    // RepairConditions gets "and 1=2" and only maintenance rows remain. 全部 matches neither kind,
    // so both branches stay.
    if (UseItemFld->AsString() == QString::fromUtf8(columns.otherKind)) c.Add("%s and 1=2");
    c.AddDateFrom(columns.dateFrom, *UseDate1Fld);
    c.AddDateTo(columns.dateTo, *UseDate2Fld);
    c.AddText(columns.man, *UsemanFld);
    // The department matches by prefix: any UseDeptId that starts with the chosen value passes.
    // The %% leaves one literal % in the text.
    c.AddText("%s and e.UseDeptId like '%s%%'", *AssetUseDeptFld);
    AddVisibleAssets(c, QStringLiteral("e.Id"));
    return c.Conditions();
}
