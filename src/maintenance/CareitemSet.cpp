/*
 * Query set for maintenance items. The constructor declares the columns of the joined view and
 * keeps pointers to the key fields: the item, its last care record, the computed next date, and
 * the machine's names and classes. Search builds one select from the where object and opens it.
 * Every write is a parameter statement built from the current row's fields, and SaveRow, after the
 * Set helpers fill the row, keeps the row in memory in step with it. The row's last-care columns
 * also serve as the source for writing the item's latest care record, whose key is kept in
 * ciLastCareId.
 */
#include "CareitemSet.h"

#include "CareFields_p.h"
#include "equipment/AssetColumns.h"

using namespace careui;

namespace {

using K = FieldKind;

const QString kInsert = QStringLiteral(
    "insert into careitems( ciId, ciAssetId, ciCarename, ciCareitem, ciPlanhours, ciFixedays, ciCareworks )"
    "values(:ciId,:ciAssetId,:ciCarename,:ciCareitem,:ciPlanhours,:ciFixedays,:ciCareworks )");
const QString kUpdate = QStringLiteral(
    "update careitems set ciAssetId=:ciAssetId, ciCarename=:ciCarename, ciCareitem=:ciCareitem, "
    "ciPlanhours=:ciPlanhours, ciFixedays=:ciFixedays, ciCareworks=:ciCareworks where ciId=:Id");

} // namespace

TCareitemSet::TCareitemSet() {
    AddFieldDefs(*this,
                 {{K::Integer, "ciId", -1, "", nullptr},
                  {K::Integer, "ciAssetId", -1, "", nullptr},
                  {K::String, "ciCarename", 50, "保养名称", nullptr},
                  {K::String, "ciCareitem", 50, "保养项目", nullptr},
                  {K::Float, "ciPlanhours", -1, "计划工时", nullptr},
                  {K::Integer, "ciFixedays", -1, "定检天数", nullptr},
                  {K::Memo, "ciCareworks", -1, "保养说明", nullptr},
                  {K::Integer, "ciLastCareId", -1, "", nullptr},
                  {K::DateTime, "crCaredate", -1, "上次保养日期", nullptr},
                  {K::String, "crCareman", 50, "上次保养人", nullptr},
                  {K::Memo, "crCaretents", -1, "上次保养内容", nullptr},
                  {K::String, "crCaremarks", 250, "上次保养备注", nullptr},
                  {K::DateTime, "NextCaredate", -1, "计划保养日期", nullptr},
                  kAssetNames,
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, nullptr, "FixPlace"},
                  kAssetClasses},
                 {"ciAssetId", "ciLastCareId"});
    // Fields are looked up by name once, after AddFieldDefs created them; each name must match a
    // definition above.
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    ciIdFld = field("ciId");
    ciAssetIdFld = field("ciAssetId");
    ciLastCareIdFld = field("ciLastCareId");
    crCaredateFld = field("crCaredate");
    NextCaredateFld = field("NextCaredate");
}

int TCareitemSet::Search(TCareitemWhere& where) {
    return Open(SearchSql(where));
}

QString TCareitemSet::SearchSql(TCareitemWhere& where) const {
    QString clause = where.ItemConditions();
    // The conditions come as " and ..." pieces, and the first " and " becomes " where ". For
    // example, " and ciAssetId=5 and ciFixedays>=30" becomes " where ciAssetId=5 and
    // ciFixedays>=30". With no conditions the clause stays empty and the select is unfiltered.
    const qsizetype at = clause.indexOf(QStringLiteral(" and "));
    if (at >= 0) clause.replace(at, 5, QStringLiteral(" where "));
    // The left join keeps items that were never cared for; their record columns and NextCaredate
    // are null.
    return QStringLiteral("select Vcareitems.*, carecords.*, %1 as NextCaredate from Vcareitems "
                          "left join carecords on Vcareitems.ciLastCareId=carecords.crId ")
               .arg(NextCaredateExpression(Database())) +
           clause + QStringLiteral(" order by Vcareitems.ciAssetId");
}

TDBParameters TCareitemSet::ItemParams() const {
    // Pairs of parameter name and field name. The key is not among them and goes to each statement
    // separately.
    return FieldParams({{"ciAssetId", "ciAssetId"}, {"ciCarename", "ciCarename"},
                        {"ciCareitem", "ciCareitem"}, {"ciPlanhours", "ciPlanhours"},
                        {"ciFixedays", "ciFixedays"}, {"ciCareworks", "ciCareworks"}});
}

bool TCareitemSet::Insert() {
    const QString table = QStringLiteral("careitems");
    return InsertWithKey(table, *ciIdFld, kInsert, ItemParams(), QStringLiteral("ciId"));
}

bool TCareitemSet::Update() {
    // The key goes separately as ciIdFld, since the update names its key :Id rather than :ciId.
    return ExecForKey(kUpdate, *ciIdFld, ItemParams());
}

bool TCareitemSet::Delete() {
    ::DataSet& data = Query();
    // Refuses with false when there is no current row, or when the row is in edit state.
    if (!data.Active() || data.IsEmpty() || data.Editing()) return false;
    const TDBParameters item{DBParam(QStringLiteral("crItemId"), ciIdFld->Value())};
    // Commit is reached only when the item delete hits exactly one row; every earlier return
    // leaves the guard uncommitted.
    TransactionGuard guard(Database());
    // The part lines would otherwise name records that no longer exist.
    Database().Execute(QStringLiteral("delete from partuse where CarecordId in "
                                      "(select crId from carecords where crItemId=:crItemId)"),
                       item);
    // Children go before parents: part lines first, then the item's records, then the item.
    Database().ExecSQL(QStringLiteral("delete from carecords where crItemId=:crItemId"), item);
    const int rows = Database().ExecSQL(QStringLiteral("delete from careitems where ciId=:ciId"),
                                        {DBParam(QStringLiteral("ciId"), ciIdFld->Value())});
    if (rows != 1) return false;
    guard.Commit();
    // The row leaves memory only after the commit.
    data.Delete();
    return true;
}

TDBParameters TCareitemSet::LastCareParams() const {
    // The record's machine and item come from the item's own columns; the rest come from its
    // last-care columns.
    return FieldParams({{"crAssetId", "ciAssetId"}, {"crItemId", "ciId"}, {"crCaredate", "crCaredate"},
                        {"crCareman", "crCareman"}, {"crCaretents", "crCaretents"},
                        {"crCaremarks", "crCaremarks"}});
}

bool TCareitemSet::AddCarecord() {
    // The due date is recomputed from the row's new care date before writing, so the row shows it
    // without a new search.
    NextCaredateFld->SetValue(DueDate());
    // The new record's key is stored in ciLastCareIdFld, which makes the record the item's last
    // one.
    return InsertRecordOfItem(Database(), *ciLastCareIdFld, ciIdFld->Value(), [this] {
        return InsertWithKey(QStringLiteral("carecords"), *ciLastCareIdFld, kInsertRecord, LastCareParams(),
                             QStringLiteral("crId"));
    });
}

bool TCareitemSet::UpdateLastCarecord() {
    NextCaredateFld->SetValue(DueDate());
    return ExecForKey(kUpdateRecord, *ciLastCareIdFld, LastCareParams());
}

bool TCareitemSet::Save(bool isNew, const TAssetData& asset, const TCareitemData& item) {
    return SaveRow(isNew, [&] {
        SetAssetData(asset);
        SetData(item);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QString());
}

bool TCareitemSet::SaveLastCare(bool isNew, const TAssetData& asset, const TCarecordData& record) {
    // SaveRow is given false even for a new record, because a care record is written through the
    // existing item row rather than by appending one.
    return SaveRow(false, [&] {
        SetAssetData(asset);
        SetLastCare(record);
    }, [this, isNew] { return isNew ? AddCarecord() : UpdateLastCarecord(); }, QString());
}

QVariant TCareitemSet::DueDate() const {
    const Field& days = Query().FieldByName(QStringLiteral("ciFixedays"));
    // Both the care date and the period are needed, and either missing gives null. A period of 30
    // gives a due date 30 days after the care date.
    if (crCaredateFld->IsNull() || days.IsNull()) return QVariant();
    return crCaredateFld->AsDateTime().addDays(days.AsInteger());
}

TCareitemData TCareitemSet::GetData() const {
    TCareitemData data;
    data.ciId = ciIdFld->AsInteger();
    data.ciAssetId = ciAssetIdFld->AsInteger();
    // The two keys are read through the field pointers; GetItemColumns reads the remaining
    // columns.
    GetItemColumns(Query(), data);
    return data;
}

void TCareitemSet::SetData(const TCareitemData& data) {
    ciIdFld->SetAsInteger(data.ciId);
    ciAssetIdFld->SetAsInteger(data.ciAssetId);
    SetItemColumns(Query(), data);
}

TCarecordData TCareitemSet::GetLastCare() const {
    TCarecordData data;
    data.crId = ciLastCareIdFld->AsInteger();
    GetRecordColumns(Query(), data);
    return data;
}

void TCareitemSet::SetLastCare(const TCarecordData& data) {
    ciLastCareIdFld->SetAsInteger(data.crId);
    SetRecordColumns(Query(), data);
}

void TCareitemSet::SetAssetData(const TAssetData& asset) {
    // The machine id and its descriptive columns are set together, so the row shows the machine
    // without a new search.
    ciAssetIdFld->SetAsInteger(asset.Id);
    SetAssetColumns(Query(), asset);
}
