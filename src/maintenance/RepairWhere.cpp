/*
 * Builds the condition row for repair searches and turns it into SQL conditions that TRepairSet
 * appends to its select. The constructor declares the fields that the search panel and other
 * callers fill. Conditions commits pending edits, then adds one " and" clause for each filled
 * field, followed by the machine clauses from AddAssetClauses.
 */
#include "RepairWhere.h"

TRepairWhere::TRepairWhere() {
    IdFld = AddValue(FieldKind::Integer, "Id");
    AssetIdFld = AddValue(FieldKind::Integer, "AssetId");
    AddAssetCode();
    RepairDate1Fld = AddValue(FieldKind::DateTime, "RepairDate1", QStringLiteral("修复日期"));
    RepairDate2Fld = AddValue(FieldKind::DateTime, "RepairDate2", QStringLiteral("至"));
    SendDate1Fld = AddValue(FieldKind::DateTime, "SendDate1", QStringLiteral("送修日期"));
    SendDate2Fld = AddValue(FieldKind::DateTime, "SendDate2", QStringLiteral("至"));
    AddAssetDept();
    RepairClassFld = AddText("RepairClass", 50, QStringLiteral("维修级别"));
    RepairFactoryFld = AddText("RepairFactory", 50, QStringLiteral("维修厂商"));
    HandmanFld = AddText("Handman", 50, QStringLiteral("申请人"));
    SanctionmanFld = AddText("Sanctionman", 50, QStringLiteral("批准人"));
    KeywordFld = AddText("Keyword", 250, QStringLiteral("关键描述"));
    IsFinishFld = AddText("IsFinish", 50, QStringLiteral("修复状态"));
    CreateConditionRow();
}

QString TRepairWhere::Conditions() {
    CommitEdits();
    TConditionText c;
    // r.Id is qualified because both joined tables have an Id column; the machine condition below
    // uses e.Id for the same reason.
    c.AddInteger("%s and r.Id=%d", *IdFld);
    // The pickers show dates only: a to-date takes in the whole of its day.
    c.AddDateAt("%s and RepairDate>=%s", *RepairDate1Fld);
    c.AddDateTo("%s and RepairDate<%s", *RepairDate2Fld);
    c.AddDateAt("%s and SendDate>=%s", *SendDate1Fld);
    c.AddDateTo("%s and SendDate<%s", *SendDate2Fld);
    // Text conditions match anywhere in the column, through like with % on both sides.
    c.AddText("%s and RepairClass like '%%%s%%'", *RepairClassFld);
    c.AddText("%s and RepairFactory like '%%%s%%'", *RepairFactoryFld);
    c.AddText("%s and Handman like '%%%s%%'", *HandmanFld);
    c.AddText("%s and Sanctionman like '%%%s%%'", *SanctionmanFld);
    // A single keyword is searched across the trouble, details and remark columns, and any one of
    // them matching is enough.
    c.AddText("%s and (r.Trouble like '%%%s%%' or r.RepairDetails like '%%%s%%' or "
              "r.Remark like '%%%s%%')",
              *KeywordFld);
    // Only the exact strings 已完成 and 未完成 add a clause; 全  部, blank or any other text leaves the
    // repair state unconstrained.
    const QString state = IsFinishFld->AsString();
    if (state == u"已完成") c.Add("%s and (not RepairDate is null)");
    else if (state == u"未完成") c.Add("%s and (RepairDate is null)");
    c.AddInteger("%s and e.Id=%d", *AssetIdFld);
    AddAssetClauses(c, Columns::Joined);
    return c.Conditions();
}
