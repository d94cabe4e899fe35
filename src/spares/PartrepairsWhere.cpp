#include "PartrepairsWhere.h"

#include "PartLabels.h"

TPartrepairsWhere::TPartrepairsWhere() {
    RepairIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("RepairId"), 0, true, QString());
    PartIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("PartId"), 0, true, QString());
    PartS1Fld = AddText("PartS1", 50, PartLabel(QStringLiteral("S1")));
    PartS2Fld = AddText("PartS2", 50, PartLabel(QStringLiteral("S2")));
    PartS3Fld = AddText("PartS3", 50, PartLabel(QStringLiteral("S3")));
    RepairDate1Fld = AddFieldDef(FieldKind::DateTime, QStringLiteral("RepairDate1"), 0, true,
                                 QStringLiteral("维修日期"));
    RepairDate2Fld = AddFieldDef(FieldKind::DateTime, QStringLiteral("RepairDate2"), 0, true,
                                 QStringLiteral("-"));
    TroublesFld = AddText("Troubles", 50, QStringLiteral("故障描述"));
    RepairDetailsFld = AddText("RepairDetails", 50, QStringLiteral("维修描述"));
    RepairmanFld = AddText("Repairman", 50, QStringLiteral("维修人"));
    NotesFld = AddText("Notes", 50, QStringLiteral("备注"));
    CreateConditionRow();
}

QString TPartrepairsWhere::Conditions() {
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and Id=%d", *RepairIdFld);
    if (PartIdFld->AsInteger() > 0) c.AddInteger("%s and PartId=%d", *PartIdFld);
    c.AddDateFrom("%s and RepairDate>=%s", *RepairDate1Fld);
    c.AddDateTo("%s and RepairDate<%s", *RepairDate2Fld);
    c.AddText("%s and Troubles like '%%%s%%'", *TroublesFld);
    c.AddText("%s and RepairDetails like '%%%s%%'", *RepairDetailsFld);
    c.AddText("%s and Repairman='%s'", *RepairmanFld);
    c.AddText("%s and Notes like '%%%s%%'", *NotesFld);
    return c.Where();
}
