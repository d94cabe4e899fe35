/*
 * Defines the condition row of the parts search and turns its filled fields into SQL through
 * TConditionText. WhereClause produces a where clause that includes Id, while FilterText drops Id
 * and the leading " and ". The stock flag gets no clause here; TPartsSet applies it to the rows
 * after loading.
 */
#include "PartsWhere.h"

#include "PartLabels.h"

namespace {

// Each entry matches SFlds by position. %% is a literal %, so the typed text matches anywhere in
// the column.
const char* const kLikeFormats[] = {
    "%s and S1 like '%%%s%%'", "%s and S2 like '%%%s%%'", "%s and S3 like '%%%s%%'",
    "%s and S4 like '%%%s%%'", "%s and S5 like '%%%s%%'", "%s and S6 like '%%%s%%'",
    "%s and S7 like '%%%s%%'", "%s and S8 like '%%%s%%'",
};

} // namespace

TPartsWhere::TPartsWhere() {
    IdFld = AddValue(FieldKind::Integer, "Id");
    const char* const texts[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
    Field** fields[] = {&S1Fld, &S2Fld, &S3Fld, &S4Fld, &S5Fld, &S6Fld, &S7Fld, &S8Fld};
    // Each S field's caption comes from PartLabel of its column name.
    for (int i = 0; i < 8; ++i) *fields[i] = AddText(texts[i], 50, PartLabel(QString::fromLatin1(texts[i])));
    ClassAFld = AddText("ClassA", 50, QStringLiteral("分类"));
    StatusFld = AddText("Status", 50, QStringLiteral("状态"));
    KeywordFld = AddText("Keyword", 50, QStringLiteral("关键字"));
    RemarksFld = AddText("Remarks", 50, QStringLiteral("备注"));
    StockFlagFld = AddText("StockFlag", 50, QStringLiteral("库存"));
    // The condition row is created only after every field has been added.
    CreateConditionRow();
}

std::array<Field*, 8> TPartsWhere::SFlds() const {
    return {S1Fld, S2Fld, S3Fld, S4Fld, S5Fld, S6Fld, S7Fld, S8Fld};
}

TConditionText TPartsWhere::Conditions(bool withId) {
    // Pending edits are committed before the values are read.
    CommitEdits();
    TConditionText c;
    // Id takes part only when withId is set, which FilterText never does.
    if (withId) c.AddInteger("%s and Id=%d", *IdFld);
    c.AddText("%s and ClassA = '%s'", *ClassAFld);
    c.AddText("%s and Status = '%s'", *StatusFld);
    const std::array<Field*, 8> s = SFlds();
    for (size_t i = 0; i < s.size(); ++i)
        c.AddText(kLikeFormats[i], *s[i]);
    // The keyword matches when it appears in any of the eight columns. The parentheses keep the
    // alternatives as a single and-condition.
    c.AddText("%s and (S1 like '%%%s%%' or S2 like '%%%s%%' or S3 like '%%%s%%' or "
              "S4 like '%%%s%%' or S5 like '%%%s%%' or S6 like '%%%s%%' or S7 like '%%%s%%' or "
              "S8 like '%%%s%%')",
              *KeywordFld);
    return c;
}

QString TPartsWhere::WhereClause() {
    return Conditions(true).Where();
}

QString TPartsWhere::FilterText() {
    const QString text = Conditions(false).Conditions();
    // Every condition begins with " and "; the filter starts with the first comparison.
    return text.isEmpty() ? text : text.mid(5);
}

const QStringList& StockFlags() {
    // The order matters: RestrictsStock treats the last text as no restriction, and
    // PassesStockFlag tests the first three.
    static const QStringList flags{QStringLiteral("低于下限"), QStringLiteral("低于下限(含在途)"),
                                   QStringLiteral("所有在途申购"), QStringLiteral("不限")};
    return flags;
}
