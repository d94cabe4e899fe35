/*
 * Reads and writes accident records. Each record is selected joined with its equipment row, so the
 * set's fields hold the accident columns plus copies of the machine's columns. Writes touch only
 * the accidents table, through named-parameter insert, update and delete statements keyed on
 * IdFld. Search appends the conditions' text to the select. Save copies a machine and a
 * TAccidentInput into the current row and then inserts or updates it.
 */
#include "AccidentSet.h"

#include "AccidentLabels.h"
#include "data/jtLib.h"
#include "equipment/AssetColumns.h"
#include "platform/Exceptions.h"

namespace {

// Ends with the join condition and a trailing space and has no order by, so condition text of the
// form " and ..." can be appended directly. For example, appending " and a.AccClass='x'" gives
// "...where e.Id=a.AssetId  and a.AccClass='x'". The equipment columns are renamed with an Asset
// prefix to match the set's field names; UseDeptId keeps its own name.
const QString kSelect = QStringLiteral(
    "select a.*, e.Id as AssetId, e.Code as AssetCode, e.EqiName as AssetName, e.Partno as AssetPartno, "
    "e.Manufactory as AssetManufactory, e.UseDeptId, e.Fixplace as AssetFixplace, "
    "e.Functionary as AssetFunctionary, e.Status as AssetStatus, e.Chkacpt as AssetChkacpt, "
    "e.ClassA as AssetClassA, e.ClassB as AssetClassB, e.ClassC as AssetClassC, e.ClassD as AssetClassD, "
    "e.ClassE as AssetClassE, e.ClassF as AssetClassF from equipments e, accidents a where e.Id=a.AssetId ");

// Id is not among RowParams; InsertWithKey receives IdFld and the table name for it.
const QString kInsert = QStringLiteral(
    "insert into accidents(Id, AssetId,  AccDate, AccDept, AccClass, AccProp,  AccMoney, AccBrief, Invests, "
    "Summery )values(:Id, :AssetId, :AccDate,:AccDept,:AccClass,:AccProp, :AccMoney,:AccBrief,:Invests,"
    ":Summery )");

// Takes the same nine parameters as the insert; the Id in the where clause is supplied by
// ExecForKey from IdFld.
const QString kUpdate = QStringLiteral(
    "update accidents set AssetId=:AssetId, AccDate=:AccDate, AccDept=:AccDept, AccClass=:AccClass, "
    "AccProp=:AccProp, AccMoney=:AccMoney, AccBrief=:AccBrief, Invests=:Invests, Summery=:Summery "
    "where Id=:Id");

using K = FieldKind;

} // namespace

TAccidentSet::TAccidentSet() {
    // kAssetNames and kAssetClasses are inserted as groups. The lookups below rely on them:
    // AssetCode is not listed here, so it must come from kAssetNames.
    AddFieldDefs(*this,
                 {{K::Integer, "Id", -1, "", nullptr},
                  {K::Integer, "AssetId", -1, "", nullptr},
                  kAssetNames,
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, "安装地点", nullptr},
                  {K::String, "AssetFunctionary", 50, "操作员", nullptr},
                  {K::String, "AssetStatus", 50, "设备状况", nullptr},
                  {K::String, "AssetChkacpt", 50, "验收情况", nullptr},
                  kAssetClasses,
                  {K::DateTime, "AccDate", -1, nullptr, nullptr},
                  {K::String, "AccDept", 50, nullptr, nullptr},
                  {K::String, "AccClass", 50, nullptr, nullptr},
                  {K::Memo, "AccBrief", -1, nullptr, nullptr},
                  {K::Memo, "Invests", -1, nullptr, nullptr},
                  {K::String, "AccProp", 50, nullptr, nullptr},
                  {K::Float, "AccMoney", -1, nullptr, nullptr},
                  {K::Memo, "Summery", -1, nullptr, nullptr}},
                 {}, AccidentLabel);
    // Caches the field pointers once, so the methods below need no lookups by name.
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    IdFld = field("Id");
    AssetIdFld = field("AssetId");
    AssetCodeFld = field("AssetCode");
    AccDateFld = field("AccDate");
    AccDeptFld = field("AccDept");
    AccClassFld = field("AccClass");
    AccBriefFld = field("AccBrief");
    InvestsFld = field("Invests");
    AccPropFld = field("AccProp");
    AccMoneyFld = field("AccMoney");
    SummeryFld = field("Summery");
}

int TAccidentSet::Search(TAccidentWhere& where) {
    // Replaces the set's contents with the rows that match the conditions now held in where.
    return Open(kSelect + where.Conditions());
}

TDBParameters TAccidentSet::RowParams() const {
    // Each parameter takes the field of the same name. Both the insert and the update bind these
    // nine, and none of them is Id.
    return FieldParams({{"AssetId", "AssetId"}, {"AccDate", "AccDate"}, {"AccDept", "AccDept"},
                        {"AccClass", "AccClass"}, {"AccProp", "AccProp"}, {"AccMoney", "AccMoney"},
                        {"AccBrief", "AccBrief"}, {"Invests", "Invests"}, {"Summery", "Summery"}});
}

bool TAccidentSet::Insert() {
    return InsertWithKey(QStringLiteral("accidents"), *IdFld, kInsert, RowParams());
}

bool TAccidentSet::Update() {
    return ExecForKey(kUpdate, *IdFld, RowParams());
}

bool TAccidentSet::Delete() {
    return DeleteByKey(QStringLiteral("delete from accidents where Id=:Id"), *IdFld);
}

void TAccidentSet::SetAssetData(const TAssetData& asset) {
    // Only the current row changes: its AssetId and the Asset* columns, so the row shows the new
    // machine without being reselected.
    AssetIdFld->SetAsInteger(asset.Id);
    SetAssetColumns(Query(), asset);
}

void TAccidentSet::SetInput(const TAccidentInput& input) {
    // An invalid date is stored as null rather than as a date; a valid one becomes that day at
    // 00:00.
    AccDateFld->SetValue(input.AccDate.isValid() ? QVariant(QDateTime(input.AccDate, QTime(0, 0)))
                                                 : QVariant());
    AccDeptFld->SetAsString(input.AccDept);
    AccClassFld->SetAsString(input.AccClass);
    AccPropFld->SetAsString(input.AccProp);
    AccMoneyFld->SetAsFloat(input.AccMoney);
    AccBriefFld->SetAsString(input.AccBrief);
    InvestsFld->SetAsString(input.Invests);
    SummeryFld->SetAsString(input.Summery);
}

TAccidentInput TAccidentSet::Input() const {
    TAccidentInput input;
    // Only the date part is kept, matching SetInput's midnight time.
    input.AccDate = AccDateFld->AsDateTime().date();
    input.AccDept = AccDeptFld->AsString();
    input.AccClass = AccClassFld->AsString();
    input.AccProp = AccPropFld->AsString();
    input.AccMoney = AccMoneyFld->AsFloat();
    input.AccBrief = AccBriefFld->AsString();
    input.Invests = InvestsFld->AsString();
    input.Summery = SummeryFld->AsString();
    return input;
}

bool TAccidentSet::Save(bool isNew, const TAssetData& asset, const TAccidentInput& input) {
    // Only an accident deleted at another workstation updates no row.
    return SaveRow(isNew, [&] {
        SetAssetData(asset);
        SetInput(input);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QStringLiteral("保存失败, 该事故记录已被删除."));
}
