#include "PartrepairsWhere.h"

// Holds the repair search conditions and turns them into SQL. CreateConditionRow runs after every
// field has been added. Conditions first commits any edit in progress, so text still being typed
// is included.
TPartrepairsWhere::TPartrepairsWhere() {
    RepairIdFld = AddValue(FieldKind::Integer, "RepairId");
    AddPartFields();
    RepairDate1Fld = AddValue(FieldKind::DateTime, "RepairDate1", QStringLiteral("维修日期"));
    RepairDate2Fld = AddValue(FieldKind::DateTime, "RepairDate2", QStringLiteral("-"));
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
    AddPartClause(c);
    // The start date is inclusive (>=) and the end date is exclusive (<), so each repair falls
    // into only one of two adjoining ranges.
    c.AddDateFrom("%s and RepairDate>=%s", *RepairDate1Fld);
    c.AddDateTo("%s and RepairDate<%s", *RepairDate2Fld);
    // The doubled percent signs become SQL wildcards. For example, typing 泵 matches any Troubles
    // text that contains it. Repairman, in contrast, has to match exactly.
    c.AddText("%s and Troubles like '%%%s%%'", *TroublesFld);
    c.AddText("%s and RepairDetails like '%%%s%%'", *RepairDetailsFld);
    c.AddText("%s and Repairman='%s'", *RepairmanFld);
    c.AddText("%s and Notes like '%%%s%%'", *NotesFld);
    return c.Where();
}
