/*
 * Holds the filter row of the change-log report and turns it into SQL. Sql commits pending edits
 * first and appends a condition for each filter field. It then limits the rows to machines the
 * operator may see and drops the detail rows of columns hidden from him.
 */
#include "EquiplogsWhere.h"

#include "AssetRestriction.h"

TEquiplogsWhere::TEquiplogsWhere() {
    FldNameFld = AddFieldDef(FieldKind::String, QStringLiteral("FldName"), 50, true, QString());
    FldLabelFld = AddFieldDef(FieldKind::String, QStringLiteral("FldLabel"), 50, true, QString());
    OldValueFld = AddFieldDef(FieldKind::String, QStringLiteral("OldValue"), 50, true, QString());
    NewValueFld = AddFieldDef(FieldKind::String, QStringLiteral("NewValue"), 50, true, QString());
    EquipIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("EquipId"), 0, true, QString());
    UpdatemanFld = AddFieldDef(FieldKind::String, QStringLiteral("Updateman"), 50, true, QString());
    UpdateTime1Fld =
        AddFieldDef(FieldKind::DateTime, QStringLiteral("UpdateTime1"), 0, true, QString());
    UpdateTime2Fld =
        AddFieldDef(FieldKind::DateTime, QStringLiteral("UpdateTime2"), 0, true, QString());
    ComputNameFld =
        AddFieldDef(FieldKind::String, QStringLiteral("ComputName"), 50, true, QString());
    // The condition row is created only after all the fields are defined.
    CreateConditionRow();
}

QString TEquiplogsWhere::Sql() {
    // A value typed but not yet posted still counts as a condition.
    CommitEdits();
    TConditionText c;
    c.AddText("%s and FldName='%s'", *FldNameFld);
    c.AddText("%s and FldLabel='%s'", *FldLabelFld);
    // Old and new values are matched by like as substrings; the other text filters must match
    // exactly.
    c.AddText("%s and OldValue like '%%%s%%'", *OldValueFld);
    c.AddText("%s and NewValue like '%%%s%%'", *NewValueFld);
    c.AddInteger("%s and EquipId=%d", *EquipIdFld);
    c.AddText("%s and Updateman='%s'", *UpdatemanFld);
    // The time range includes its start and excludes its end.
    c.AddDateFrom("%s and UpdateTime>=%s", *UpdateTime1Fld);
    c.AddDateTo("%s and UpdateTime<%s", *UpdateTime2Fld);
    c.AddText("%s and ComputName='%s'", *ComputNameFld);
    // Visibility is checked on the header's EquipId, aliased m.
    AddVisibleAssets(c, QStringLiteral("m.EquipId"));
    // The old and new values of a column the operator may not see are his to see no more.
    const QString hidden = HiddenAssetColumnList();
    // Adds the condition only when some column is hidden, so no empty "not in ()" is written.
    if (!hidden.isEmpty())
        c.Add(("%s and d.FldName not in (" + hidden + ")").toUtf8().constData());
    // Joins each header to its details and to its machine; the collected conditions are appended
    // after this base query.
    return QStringLiteral(
               "select m.*, d.*, e.Code as EqiCode, e.EqiName, e.PartNo as EqiPartNo from "
               "equiplogs m, equiplogsdl d, equipments e where m.Id=d.LogId and "
               "m.EquipId=e.Id ") +
           c.Conditions();
}
