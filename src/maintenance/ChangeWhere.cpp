/*
 * Defines the search conditions for change requests and turns the filled ones into SQL clauses
 * appended to the request query. Each field holds one condition value; Conditions adds clauses for
 * the request fields through the TConditionText helpers, and the machine conditions come from the
 * TAssetCondWhere base.
 */
#include "ChangeWhere.h"

TChangeWhere::TChangeWhere() {
    IdFld = AddValue(FieldKind::Integer, "Id");
    AssetIdFld = AddValue(FieldKind::Integer, "AssetId");
    ChgDate1Fld = AddValue(FieldKind::DateTime, "ChgDate1", QStringLiteral("申请日期"));
    ChgDate2Fld = AddValue(FieldKind::DateTime, "ChgDate2", QStringLiteral("至"));
    ChgReasonFld = AddText("ChgReason", 50, QStringLiteral("变更理由"));
    ItmLabelFld = AddText("ItmLabel", 50, QStringLiteral("变更项目"));
    ItmValue1Fld = AddText("ItmValue1", 50, QStringLiteral("变更前"));
    ItmValue2Fld = AddText("ItmValue2", 50, QStringLiteral("变更后"));
    ChgmanFld = AddText("Chgman", 50, QStringLiteral("申请人"));
    SanctionmanFld = AddText("Sanctionman", 50, QStringLiteral("批准人"));
    UnsancFld = AddText("Unsanc", 50, QStringLiteral("批准情况"));
    RemarksFld = AddText("Remarks", 50, QStringLiteral("备注"));
    // The machine condition fields are added before the condition row is created, so the row holds
    // them too.
    AddAssetFields();
    CreateConditionRow();
}

QString TChangeWhere::Conditions() {
    // Pending edits are committed before any field is read.
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and m.Id=%d", *IdFld);
    c.AddInteger("%s and e.Id=%d", *AssetIdFld);
    // The pickers show dates only, so the end date means the whole of that day.
    c.AddDateAt("%s and ChgDate>=%s", *ChgDate1Fld);
    c.AddDateTo("%s and ChgDate<%s", *ChgDate2Fld);
    // The doubled percent signs are literal percents, so each text condition matches its value
    // anywhere in the column: 泵 becomes like '%泵%'.
    c.AddText("%s and ChgReason like '%%%s%%'", *ChgReasonFld);
    c.AddText("%s and ItmLabel like '%%%s%%'", *ItmLabelFld);
    c.AddText("%s and ItmValue1 like '%%%s%%'", *ItmValue1Fld);
    c.AddText("%s and ItmValue2 like '%%%s%%'", *ItmValue2Fld);
    c.AddText("%s and Chgman like '%%%s%%'", *ChgmanFld);
    // Only the two combo texts filter on Sanctionman; 全  部 or an empty value adds no approval
    // clause.
    const QString state = UnsancFld->AsString();
    if (state == u"已批准") c.Add("%s and Sanctionman is not null");
    else if (state == u"待批准") c.Add("%s and Sanctionman is null");
    c.AddText("%s and Sanctionman like '%%%s%%'", *SanctionmanFld);
    // m.Remarks names the request's own column in the join.
    c.AddText("%s and m.Remarks like '%%%s%%'", *RemarksFld);
    AddAssetClauses(c, Columns::Joined);
    return c.Conditions();
}
