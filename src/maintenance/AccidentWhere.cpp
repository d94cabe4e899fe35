/*
 * Holds the accident search conditions. The constructor defines an id, a machine id, the base's
 * asset fields, from/to pairs for date and money, class, nature and a keyword, and then builds the
 * condition row. Conditions turns every filled field into an " and ..." clause over the accidents
 * (a) joined with their equipment (e).
 */
#include "AccidentWhere.h"

#include "AccidentLabels.h"

TAccidentWhere::TAccidentWhere() {
    // Id and AssetId have empty labels and are set from code; the equipment page fills AssetIdFld.
    IdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("Id"), 0, true, QString());
    AssetIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("AssetId"), 0, true, QString());
    AddAssetFields(false);
    AccDate1Fld = AddFieldDef(FieldKind::DateTime, QStringLiteral("AccDate1"), 0, true,
                              AccidentLabel(QStringLiteral("AccDate")));
    // The second field of each range is labelled 至, so the pair reads as from/to.
    AccDate2Fld = AddFieldDef(FieldKind::DateTime, QStringLiteral("AccDate2"), 0, true,
                              QStringLiteral("至"));
    AccPropFld = AddText("AccProp", 50, AccidentLabel(QStringLiteral("AccProp")));
    AccClassFld = AddText("AccClass", 50, AccidentLabel(QStringLiteral("AccClass")));
    AccMoney1Fld = AddFieldDef(FieldKind::Float, QStringLiteral("AccMoney1"), 0, true,
                               AccidentLabel(QStringLiteral("AccMoney")));
    AccMoney2Fld = AddFieldDef(FieldKind::Float, QStringLiteral("AccMoney2"), 0, true,
                               QStringLiteral("至"));
    KeywordFld = AddText("Keyword", 50, QStringLiteral("关键字"));
    // Comes after every field is defined.
    CreateConditionRow();
}

QString TAccidentWhere::Conditions() {
    // Runs before any field is read.
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and a.Id=%d", *IdFld);
    // The pickers show dates only, so a from-date means the whole of that day.
    c.AddDateAt("%s and a.AccDate>=%s", *AccDate1Fld);
    c.AddDateTo("%s and a.AccDate<%s", *AccDate2Fld);
    c.AddText("%s and a.AccProp='%s'", *AccPropFld);
    c.AddText("%s and a.AccClass='%s'", *AccClassFld);
    // Both money bounds include their ends, while the date's upper bound is a strict <.
    c.AddFloat("%s and a.AccMoney>=%f", *AccMoney1Fld);
    c.AddFloat("%s and a.AccMoney<=%f", *AccMoney2Fld);
    // %% becomes a literal %, and the keyword fills all three %s, so for pump the clause is
    // (a.AccBrief like '%pump%' or a.Invests like '%pump%' or a.Summery like '%pump%').
    c.AddText("%s and (a.AccBrief like '%%%s%%' or a.Invests like '%%%s%%' or "
              "a.Summery like '%%%s%%')",
              *KeywordFld);
    // Filters on the equipment side of the join, which equals a.AssetId through e.Id=a.AssetId.
    c.AddInteger("%s and e.Id=%d", *AssetIdFld);
    AddAssetClauses(c, Columns::Joined);
    return c.Conditions();
}
