/*
 * Holds the search conditions for maintenance items and care records as fields, and turns those in
 * force into SQL fragments. The constructor declares each condition field with its caption.
 * ItemConditions and RecordConditions each commit pending edits first, then add their own key
 * conditions around the shared ones from AddShared. Every fragment starts with " and ", and the
 * caller turns the first into a where. NextCaredateExpression supplies the due-date arithmetic for
 * both the item select and the next-date condition.
 */
#include "CareitemWhere.h"

#include "equipment/AssetLabels.h"

QString NextCaredateExpression(const TDatabase& db) {
    // Both forms add ciFixedays days to crCaredate. The second uses SQLite's datetime modifier, so
    // a period of 30 builds "+30 days".
    if (db.IsSqlServer()) return QStringLiteral("(crCaredate + ciFixedays * interval '1 day')");
    return QStringLiteral("datetime(crCaredate, '+' || ciFixedays || ' days')");
}

TCareitemWhere::TCareitemWhere() {
    using K = FieldKind;
    IdFld = AddValue(K::Integer, "Id");
    ciIdFld = AddValue(K::Integer, "ciId");
    ciAssetIdFld = AddValue(K::Integer, "ciAssetId");
    ciCarenameFld = AddText("ciCarename", 50, QStringLiteral("保养名称"));
    ciCareitemFld = AddText("ciCareitem", 50, QStringLiteral("保养项目"));
    ciPlanhours1Fld = AddValue(K::Float, "ciPlanhours1", QStringLiteral("计划工时"));
    ciPlanhours2Fld = AddValue(K::Float, "ciPlanhours2", QStringLiteral("至"));
    ciFixedays1Fld = AddValue(K::Integer, "ciFixedays1", QStringLiteral("定检天数"));
    ciFixedays2Fld = AddValue(K::Integer, "ciFixedays2", QStringLiteral("至"));
    crCaredate1Fld = AddValue(K::DateTime, "crCaredate1", QStringLiteral("保养日期"));
    crCaredate2Fld = AddValue(K::DateTime, "crCaredate2", QStringLiteral("至"));
    crCaremanFld = AddText("crCareman", 50, QStringLiteral("上次保养人"));
    AddAssetFields();
    AssetFixplaceFld = AddText("AssetFixplace", 50, AssetLabel(QStringLiteral("FixPlace")));
    CareHintedFld = AddValue(K::Boolean, "CareHinted", QStringLiteral("到期保养"));
    NextCaredateFld = AddValue(K::DateTime, "NextCaredate", QStringLiteral("下次保养日期"));
    KeywordFld = AddText("Keyword", 250, QStringLiteral("关键描述"));
    CreateConditionRow();
    // Cleared after the condition row exists, so due-only is off unless a caller sets it, as the
    // item list does.
    CareHintedFld->SetAsBoolean(false);
}

void TCareitemWhere::AddShared(TConditionText& c) {
    // %% gives a literal %, so the text matches anywhere in the name: "pump" becomes like
    // '%pump%'.
    c.AddText("%s and ciCarename like '%%%s%%'", *ciCarenameFld);
    c.AddText("%s and ciCareitem like '%%%s%%'", *ciCareitemFld);
    c.AddFloat("%s and ciPlanhours>=%f", *ciPlanhours1Fld);
    c.AddFloat("%s and ciPlanhours<=%f", *ciPlanhours2Fld);
    c.AddInteger("%s and ciFixedays>=%d", *ciFixedays1Fld);
    c.AddInteger("%s and ciFixedays<=%d", *ciFixedays2Fld);
    // The pickers show dates only: a range takes the whole of both days on either engine.
    c.AddDateAt("%s and crCaredate>=%s", *crCaredate1Fld);
    c.AddDateTo("%s and crCaredate<%s", *crCaredate2Fld);
    // The care person must match exactly, unlike the name conditions.
    c.AddText("%s and crCareman='%s'", *crCaremanFld);
    // Machine conditions are applied through the item's ciAssetId.
    AddAssetClauses(c, Columns::Renamed, QStringLiteral("ciAssetId"));
    c.AddText("%s and AssetFixplace like '%%%s%%'", *AssetFixplaceFld);
}

QString TCareitemWhere::ItemConditions() {
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and ciId=%d", *ciIdFld);
    c.AddInteger("%s and ciAssetId=%d", *ciAssetIdFld);
    AddShared(c);
    if (CareHintedFld->AsBoolean()) {
        // The day count includes today, so an item cared for 30 days ago with a 30-day period
        // counts 31 > 30 and is listed as due.
        if (DB.IsSqlServer()) c.Add("%s and DateDiff(day, crCareDate, GetDate())+1 > ciFixedays");
        else c.Add("%s and DateDiff('d', crCareDate, Now())+1 > ciFixedays");
    }
    // Due on or before the day: before the next midnight, whatever the engine keeps dates as.
    const QByteArray nextDue = ("%s and " + NextCaredateExpression(DB) + " < %s").toUtf8();
    // The format is built at run time so that the engine's expression sits inside it; AddDateTo
    // supplies the bound.
    c.AddDateTo(nextDue.constData(), *NextCaredateFld);
    return c.Conditions();
}

QString TCareitemWhere::RecordConditions() {
    CommitEdits();
    TConditionText c;
    // Only the record list uses IdFld, as the record key crId; ItemConditions ignores it.
    c.AddInteger("%s and crId=%d", *IdFld);
    c.AddInteger("%s and ciId=%d", *ciIdFld);
    c.AddInteger("%s and ciAssetId=%d", *ciAssetIdFld);
    AddShared(c);
    // One keyword searches both the item's work description and the record's content.
    c.AddText("%s and (ciCareworks like '%%%s%%' or crCaretents like '%%%s%%')", *KeywordFld);
    return c.Conditions();
}
