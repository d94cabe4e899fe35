/*
 * Condition set of the accident analysis: two date-time conditions, the second captioned "至".
 * Where() commits typed values and builds the filter from them and from the machines visible to
 * the operator.
 */
#include "AccidentCountWhere.h"

#include "AccidentLabels.h"
#include "equipment/AssetRestriction.h"

TAccidentCountWhere::TAccidentCountWhere() {
    AccDate1Fld = AddValue(FieldKind::DateTime, "AccDate1", AccidentLabel(QStringLiteral("AccDate")));
    AccDate2Fld = AddValue(FieldKind::DateTime, "AccDate2", QStringLiteral("至"));
    CreateConditionRow();
}

QString TAccidentCountWhere::Where() {
    CommitEdits();
    TConditionText c;
    // The start is inclusive (AccDate >= start) and the end exclusive (AccDate < end).
    c.AddDateAt("%s and AccDate>=%s", *AccDate1Fld);
    c.AddDateTo("%s and AccDate<%s", *AccDate2Fld);
    AddVisibleAssets(c, QStringLiteral("AssetId"));
    return c.Where();
}
