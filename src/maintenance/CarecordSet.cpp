/*
 * A record set that joins care records with their item's columns from Vcareitems and with the
 * machine's columns. Search builds its statement from the conditions. Save fills the row and then
 * inserts or updates. An insert and the item's last care are written together, and a delete
 * removes the record's part use and moves the item's last care back. PriorId and NextId step
 * through the records of the same machine.
 */
#include "CarecordSet.h"

#include "CareFields_p.h"
#include "data/RecordSet.h"
#include "equipment/AssetColumns.h"
#include "equipment/AssetRestriction.h"

using namespace careui;

namespace {
using K = FieldKind;
}

TCarecordSet::TCarecordSet() {
    // The item columns use the same names as in the item set, so the shared helpers in
    // CareFields_p.h work on both sets.
    AddFieldDefs(*this,
                 {{K::Integer, "crId", -1, "", nullptr},
                  {K::Integer, "crAssetId", -1, "", nullptr},
                  {K::Integer, "crItemId", -1, "", nullptr},
                  {K::DateTime, "crCaredate", -1, "保养日期", nullptr},
                  {K::String, "crCareman", 50, "保养人", nullptr},
                  {K::Memo, "crCaretents", -1, "工作内容", nullptr},
                  {K::String, "crCaremarks", 250, "工作备注", nullptr},
                  {K::Integer, "ciId", -1, "", nullptr},
                  {K::String, "ciCarename", 50, "保养名称", nullptr},
                  {K::String, "ciCareitem", 50, "保养项目", nullptr},
                  {K::Float, "ciPlanhours", -1, "计划工时", nullptr},
                  {K::Integer, "ciFixedays", -1, "定期天数", nullptr},
                  {K::Memo, "ciCareworks", -1, "保养说明", nullptr},
                  kAssetNames,
                  {K::String, "AssetManufactory", 50, nullptr, "Manufactory"},
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, "安装地点", nullptr},
                  {K::String, "AssetFunctionary", 50, nullptr, "Functionary"},
                  kAssetClasses},
                 {"crAssetId", "crItemId"});
    // The four fields most used are kept as pointers so the rest of the class does not look them
    // up by name.
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    crIdFld = field("crId");
    crAssetIdFld = field("crAssetId");
    crItemIdFld = field("crItemId");
    crCaredateFld = field("crCaredate");
}

// Returns what Open returns; LoadKey counts a result of exactly 1 as found. Rows come in order of
// care date, then machine.
int TCarecordSet::Search(TCareitemWhere& where) {
    return Open(QStringLiteral("select Vcareitems.*, carecords.* from Vcareitems, carecords "
                               "where carecords.crItemId=Vcareitems.ciId ") +
                where.RecordConditions() +
                QStringLiteral(" order by carecords.crCaredate, carecords.crAssetId"));
}

// crId is not part of these parameters. An insert gets its key through InsertWithKey, and an
// update matches on the key through ExecForKey.
TDBParameters TCarecordSet::RowParams() const {
    return FieldParams({{"crAssetId", "crAssetId"}, {"crItemId", "crItemId"},
                        {"crCaredate", "crCaredate"}, {"crCareman", "crCareman"},
                        {"crCaretents", "crCaretents"}, {"crCaremarks", "crCaremarks"}});
}

// The record insert and the item's ciLastCareId update share one transaction. If the item is gone,
// InsertRecordOfItem throws instead of leaving an orphaned record.
bool TCarecordSet::Insert() {
    return InsertRecordOfItem(Database(), *crIdFld, crItemIdFld->Value(), [this] {
        return InsertWithKey(QStringLiteral("carecords"), *crIdFld, kInsertRecord, RowParams(), QStringLiteral("crId"));
    });
}

bool TCarecordSet::Update() {
    return ExecForKey(kUpdateRecord, *crIdFld, RowParams());
}

bool TCarecordSet::Save(bool isNew, const TAssetData& asset, const TCareitemData& item,
                        const TCarecordData& record) {
    // The machine is always written. The item is written only for a new record, so an edit never
    // moves a record to another item.
    return SaveRow(isNew, [&] {
        SetAssetData(asset);
        if (isNew) SetData(item);
        SetData(record);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QString());
}

bool TCarecordSet::Delete() {
    ::DataSet& data = Query();
    // A row that is being edited is not deleted.
    if (!data.Active() || data.IsEmpty() || data.Editing()) return false;
    const TDBParameters record{DBParam(QStringLiteral("crId"), crIdFld->Value())};
    TransactionGuard guard(Database());
    // The record's part use rows are deleted first, in the same transaction.
    Database().Execute(QStringLiteral("delete from partuse where CarecordId=:CarecordId"),
                       {DBParam(QStringLiteral("CarecordId"), crIdFld->Value())});
    const QString deleteRecord = QStringLiteral("delete from carecords where crId=:crId");
    // If other than one row goes, false is returned before the guard is committed.
    if (Database().ExecSQL(deleteRecord, record) != 1) return false;
    // An item whose last record went now counts from the latest record it still has.
    Database().ExecSQL(QStringLiteral("update careitems set ciLastCareId=(select max(crId) from carecords "
                                      "where crItemId=:ItemId) where ciId=:ItemId2 and ciLastCareId=:crId"),
                       {DBParam(QStringLiteral("ItemId"), crItemIdFld->Value()),
                        DBParam(QStringLiteral("ItemId2"), crItemIdFld->Value()),
                        DBParam(QStringLiteral("crId"), crIdFld->Value())});
    // Example: item 7 has ciLastCareId 42 and records 30, 35 and 42. Deleting 42 sets it to 35,
    // while deleting 30 changes nothing because the last care is not 30.
    guard.Commit();
    // The local row is removed only after the commit, so a failure leaves it in the list.
    data.Delete();
    return true;
}

// The open statement looks among the same machine's records by crAssetId; the closed one looks at
// every record.
int TCarecordSet::Neighbour(const char* openSql, const char* closedSql) {
    return NeighbourRecord(Query(), *crIdFld, *crAssetIdFld, openSql, closedSql, QStringLiteral("crAssetId"));
}

// The previous record is the largest crId below the current one on the same machine.
int TCarecordSet::PriorId() {
    return Neighbour("select max(crId) from carecords where crId<:Id and crAssetId=:AssetId",
                     "select min(crId) from carecords where 1=1");
}

// The next record is the smallest crId above the current one on the same machine.
int TCarecordSet::NextId() {
    return Neighbour("select min(crId) from carecords where crId>:Id and crAssetId=:AssetId",
                     "select max(crId) from carecords where 1=1");
}

TCarecordData TCarecordSet::GetData() const {
    TCarecordData data;
    data.crId = crIdFld->AsInteger();
    GetRecordColumns(Query(), data);
    return data;
}

void TCarecordSet::SetData(const TCarecordData& data) {
    crIdFld->SetAsInteger(data.crId);
    SetRecordColumns(Query(), data);
}

// Builds the item from the record row: ciId comes from crItemId, the machine from crAssetId, and
// the rest from the shared item columns.
TCareitemData TCarecordSet::GetItemData() const {
    TCareitemData item;
    item.ciId = crItemIdFld->AsInteger();
    item.ciAssetId = crAssetIdFld->AsInteger();
    GetItemColumns(Query(), item);
    return item;
}

// Both crItemId and the joined ciId are set, so the row's two item keys agree.
void TCarecordSet::SetData(const TCareitemData& item) {
    crItemIdFld->SetAsInteger(item.ciId);
    crAssetIdFld->SetAsInteger(item.ciAssetId);
    Query().FieldByName(QStringLiteral("ciId")).SetAsInteger(item.ciId);
    SetItemColumns(Query(), item);
}

void TCarecordSet::SetAssetData(const TAssetData& asset) {
    crAssetIdFld->SetAsInteger(asset.Id);
    SetAssetColumns(Query(), asset);
}
