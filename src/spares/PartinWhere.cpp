/*
 * Declares the condition fields for bill listings and turns their values into SQL fragments that
 * each begin with "and". BillConditions covers the header fields only. LineConditions adds the
 * part Id, a keyword over the part's S1–S8 columns and the not-arrived filter, for queries that
 * alias lines as d and parts as p. Both commit pending edits before reading values.
 */
#include "PartinWhere.h"

TPartinWhere::TPartinWhere() {
    AddPartFields();
    PartKeywordFld = AddText("PartKeyword", 50, QString());
    Indate1Fld = AddValue(FieldKind::DateTime, "Indate1", QStringLiteral("日期"));
    Indate2Fld = AddValue(FieldKind::DateTime, "Indate2", QStringLiteral("日期"));
    IntypeFld = AddText("Intype", 50, QStringLiteral("类别"));
    IncodeFld = AddText("Incode", 50, QStringLiteral("单号"));
    InoutFld = AddValue(FieldKind::Integer, "Inout");
    HandmanFld = AddText("Handman", 50, QStringLiteral("经手人"));
    BillmanFld = AddText("Billman", 50, QStringLiteral("制单人"));
    NotesFld = AddText("Notes", 50, QStringLiteral("备注"));
    NotArrivedFld = AddValue(FieldKind::Boolean, "NotArrived");
    // The condition row is created only after every field has been added.
    CreateConditionRow();
}

void TPartinWhere::AddBillConditions(TConditionText& c) const {
    // Bills keep their date at midnight, so the from-date counts from the start of its day.
    c.AddDateAt("%s and Indate>=%s", *Indate1Fld);
    c.AddDateTo("%s and Indate<%s", *Indate2Fld);
    c.AddText("%s and Intype='%s'", *IntypeFld);
    // Code and notes match anywhere in the text: the doubled %% yields a literal % wildcard on
    // each side.
    c.AddText("%s and Incode like '%%%s%%'", *IncodeFld);
    c.AddInteger("%s and Inout=%d", *InoutFld);
    c.AddText("%s and Handman='%s'", *HandmanFld);
    c.AddText("%s and Billman='%s'", *BillmanFld);
    c.AddText("%s and Notes like '%%%s%%'", *NotesFld);
}

QString TPartinWhere::BillConditions() {
    CommitEdits();
    TConditionText c;
    AddBillConditions(c);
    return c.Conditions();
}

QString TPartinWhere::LineConditions() {
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and PartId=%d", *PartIdFld);
    AddBillConditions(c);
    // The one keyword is tried against all eight part columns, and any one match is enough.
    c.AddText("%s and (p.S1 like '%%%s%%' or p.S2 like '%%%s%%' or p.S3 like '%%%s%%' or "
              "p.S4 like '%%%s%%' or p.S5 like '%%%s%%' or p.S6 like '%%%s%%' or "
              "p.S7 like '%%%s%%' or p.S8 like '%%%s%%')",
              *PartKeywordFld);
    // A null or false NotArrived adds nothing. True keeps lines whose ordered Qty differs from the
    // arrived QtyA.
    if (!NotArrivedFld->IsNull() && NotArrivedFld->AsBoolean()) c.Add("%s and (d.Qty <> d.QtyA)");
    return c.Conditions();
}
