/*
 * Loads, writes and deletes repair records joined with their machine's columns, one query row per
 * repair. Search and OpenById open the query from kSelect followed by a TRepairWhere's conditions.
 * GetData and SetData move the repair fields between the current row and TRepairData, and
 * GetAssetData and SetAssetData do the same for the machine columns. Save fills the row through
 * both setters, then writes it with kInsert or kUpdate, binding parameters through RowParams.
 * Delete removes a repair's spare-part lines and the repair in one transaction, and PriorId and
 * NextId step through one machine's repairs.
 */
#include "RepairSet.h"

#include "data/RecordSet.h"
#include "data/jtLib.h"
#include "equipment/AssetColumns.h"
#include "equipment/AssetRestriction.h"
#include "platform/Exceptions.h"

#include <exception>

namespace {

// Ends on an open where clause, so conditions that each start with " and" can be appended
// directly.
const QString kSelect = QStringLiteral(
    "select r.Id, e.Id as AssetId, e.Code as AssetCode, e.EqiName as AssetName, e.Partno as AssetPartno, "
    "e.Manufactory as AssetManufactory, e.UseDeptId, e.Fixplace as AssetFixplace, "
    "e.Functionary as AssetFunctionary, e.Status as AssetStatus, e.Chkacpt as AssetChkacpt, "
    "e.ClassA as AssetClassA, e.ClassB as AssetClassB, e.ClassC as AssetClassC, e.ClassD as AssetClassD, "
    "e.ClassE as AssetClassE, e.ClassF as AssetClassF, r.SendDate as RepairSendDate, "
    "r.Trouble as RepairTrouble, r.RepairDate, r.RepairClass, r.RepairFactory, r.Repairmans, "
    "r.RepairDetails, r.RepairCost, r.RepairHours, r.Handman as RepairHandman, "
    "r.Sanctionman as RepairSanctionman, r.SancTime as RepairSanctime, "
    "r.SancOpinions as RepairSancopinions, r.Remark as RepairRemark "
    "from equipments e, Repairs r where e.Id=r.EqiId ");

// RowParams carries no Id: Insert and Update pass IdFld alongside it to InsertWithKey and
// ExecForKey, which supply :Id.
const QString kInsert = QStringLiteral(
    "insert into repairs( Id, EqiId, SendDate, Trouble, Handman, Sanctionman, Repairdate, RepairClass, "
    "RepairFactory, Repairmans, RepairDetails, RepairCost, RepairHours, Remark )values(:Id,:EqiId,"
    ":SendDate,:Trouble,:Handman,:Sanctionman,:Repairdate,:RepairClass,:RepairFactory,:Repairmans,"
    ":RepairDetails,:RepairCost,:RepairHours,:Remark )");

const QString kUpdate = QStringLiteral(
    "update repairs set EqiId=:EqiId, SendDate=:SendDate, Trouble=:Trouble, Handman=:Handman, "
    "Sanctionman=:Sanctionman, Repairdate=:Repairdate, RepairClass=:RepairClass, "
    "RepairFactory=:RepairFactory, Repairmans=:Repairmans, RepairDetails=:RepairDetails, "
    "RepairCost=:RepairCost, RepairHours=:RepairHours, Remark=:Remark where Id=:Id");

using K = FieldKind;

// Stores a date as midnight of that day; an invalid date, such as a default QDate, becomes a null
// value.
QVariant DayOf(const QDate& date) {
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

} // namespace

TRepairSet::TRepairSet() {
    AddFieldDefs(*this,
                 {{K::Integer, "Id", -1, "维修序号", nullptr},
                  {K::Integer, "AssetId", -1, "", nullptr},
                  kAssetNames,
                  {K::String, "AssetManufactory", 50, "制造厂家", nullptr},
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, "安装地点", nullptr},
                  {K::String, "AssetFunctionary", 50, "操作员", nullptr},
                  {K::String, "AssetStatus", 50, "设备状况", nullptr},
                  {K::String, "AssetChkacpt", 50, "验收情况", nullptr},
                  kAssetClasses,
                  {K::DateTime, "RepairSendDate", -1, "送修日期", nullptr},
                  {K::Memo, "RepairTrouble", -1, "故障描述", nullptr},
                  {K::DateTime, "RepairDate", -1, "修复日期", nullptr},
                  {K::String, "RepairClass", 20, "维修类别", nullptr},
                  {K::String, "RepairFactory", 50, "维修厂商", nullptr},
                  {K::String, "Repairmans", 50, "维修人员", nullptr},
                  {K::Memo, "RepairDetails", -1, "维修描述", nullptr},
                  {K::Float, "RepairCost", -1, "维修费用", nullptr},
                  {K::Float, "RepairHours", -1, "维修工时", nullptr},
                  {K::String, "RepairHandman", 20, "申请人", nullptr},
                  {K::String, "RepairSanctionman", 20, "批准人", nullptr},
                  {K::Memo, "RepairSancopinions", -1, "批准意见", nullptr},
                  {K::DateTime, "RepairSancTime", -1, "批准时间", nullptr},
                  {K::String, "RepairRemark", 250, "维修备注", nullptr}},
                 {"AssetId"});
    // Looks the pointers up by name only after AddFieldDefs has run, so each name here must match
    // a definition above.
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    IdFld = field("Id");
    AssetIdFld = field("AssetId");
    RepairSendDateFld = field("RepairSendDate");
    RepairTroubleFld = field("RepairTrouble");
    RepairDateFld = field("RepairDate");
    RepairClassFld = field("RepairClass");
    RepairFactoryFld = field("RepairFactory");
    RepairmansFld = field("Repairmans");
    RepairDetailsFld = field("RepairDetails");
    RepairCostFld = field("RepairCost");
    RepairHoursFld = field("RepairHours");
    RepairHandmanFld = field("RepairHandman");
    RepairSanctionmanFld = field("RepairSanctionman");
    RepairRemarkFld = field("RepairRemark");
}

// Returns Open's result unchanged; OpenById reads it as a row count.
int TRepairSet::Search(TRepairWhere& where) {
    return Open(kSelect + where.Conditions());
}

// Uses a fresh condition row with only the Id set, so the result is true only when exactly one
// repair matches; none gives false.
bool TRepairSet::OpenById(int id) {
    TRepairWhere where;
    where.IdFld->SetAsInteger(id);
    return Search(where) == 1;
}

// Pairs each statement parameter with the query field that holds its value, for example :EqiId
// with AssetId and :Remark with RepairRemark.
TDBParameters TRepairSet::RowParams() const {
    return FieldParams({{"EqiId", "AssetId"}, {"SendDate", "RepairSendDate"}, {"Trouble", "RepairTrouble"},
                        {"Handman", "RepairHandman"}, {"Sanctionman", "RepairSanctionman"},
                        {"Repairdate", "RepairDate"}, {"RepairClass", "RepairClass"},
                        {"RepairFactory", "RepairFactory"}, {"Repairmans", "Repairmans"},
                        {"RepairDetails", "RepairDetails"}, {"RepairCost", "RepairCost"},
                        {"RepairHours", "RepairHours"}, {"Remark", "RepairRemark"}});
}

bool TRepairSet::Insert() {
    return InsertWithKey(QStringLiteral("repairs"), *IdFld, kInsert, RowParams());
}

bool TRepairSet::Update() {
    return ExecForKey(kUpdate, *IdFld, RowParams());
}

bool TRepairSet::Delete() {
    ::DataSet& data = Query();
    // Returns false, with no statement run, when there is no current row or the row is being
    // edited.
    if (!data.Active() || data.IsEmpty() || data.Editing()) return false;
    const QVariant id = IdFld->Value();
    // One transaction: a repair that stays must keep its spare-part lines.
    TransactionGuard guard(Database());
    Database().ExecSQL(QStringLiteral("delete from partuse where RepairId=:RepairId"),
                       {DBParam(QStringLiteral("RepairId"), id)});
    // The repair delete must affect exactly one row. Any other count returns before Commit, so the
    // transaction, including the spare-part delete, is not committed.
    const int rows = Database().ExecSQL(QStringLiteral("delete from repairs where Id=:Id"),
                                        {DBParam(QStringLiteral("Id"), id)});
    if (rows != 1) return false;
    guard.Commit();
    // The loaded row is removed only after the commit, so a failed delete leaves the list
    // unchanged.
    data.Delete();
    return true;
}

// Shared by PriorId and NextId, which differ only in the two statements they pass, with EqiId as
// the machine column.
int TRepairSet::Neighbour(const char* whenOpen, const char* whenClosed) {
    return NeighbourRecord(Query(), *IdFld, *AssetIdFld, whenOpen, whenClosed, QStringLiteral("EqiId"));
}

// The earlier repair is the largest smaller Id with the same EqiId. The second statement has no
// machine condition and takes the smallest Id of all repairs.
int TRepairSet::PriorId() {
    return Neighbour("select max(Id) from repairs where Id<:Id and EqiId=:AssetId",
                     "select min(Id) from repairs where 1=1");
}

// The mirror of PriorId: the smallest larger Id for the same machine, or else the largest Id of
// all repairs.
int TRepairSet::NextId() {
    return Neighbour("select min(Id) from repairs where Id>:Id and EqiId=:AssetId",
                     "select max(Id) from repairs where 1=1");
}

// Dates are cut to the day. A null RepairDate leaves d.RepairDate unset, which the editor shows as
// an open repair.
TRepairData TRepairSet::GetData() const {
    TRepairData d;
    d.SendDate = RepairSendDateFld->AsDateTime().date();
    d.Trouble = RepairTroubleFld->AsString();
    d.Handman = RepairHandmanFld->AsString();
    d.Sanctionman = RepairSanctionmanFld->AsString();
    if (!RepairDateFld->IsNull()) d.RepairDate = RepairDateFld->AsDateTime().date();
    d.RepairClass = RepairClassFld->AsString();
    d.RepairFactory = RepairFactoryFld->AsString();
    d.Repairmans = RepairmansFld->AsString();
    d.RepairDetails = RepairDetailsFld->AsString();
    d.RepairCost = RepairCostFld->AsFloat();
    d.RepairHours = RepairHoursFld->AsFloat();
    d.Remark = RepairRemarkFld->AsString();
    return d;
}

void TRepairSet::SetData(const TRepairData& d) {
    RepairSendDateFld->SetValue(DayOf(d.SendDate));
    RepairTroubleFld->SetAsString(d.Trouble);
    RepairHandmanFld->SetAsString(d.Handman);
    RepairSanctionmanFld->SetAsString(d.Sanctionman);
    // A null RepairDate stays NULL; any other date is stored as midnight through DayOf.
    RepairDateFld->SetValue(d.RepairDate.isNull() ? QVariant() : DayOf(d.RepairDate.toDate()));
    RepairClassFld->SetAsString(d.RepairClass);
    RepairFactoryFld->SetAsString(d.RepairFactory);
    RepairmansFld->SetAsString(d.Repairmans);
    RepairDetailsFld->SetAsString(d.RepairDetails);
    RepairCostFld->SetAsFloat(d.RepairCost);
    RepairHoursFld->SetAsFloat(d.RepairHours);
    RepairRemarkFld->SetAsString(d.Remark);
}

TAssetData TRepairSet::GetAssetData() const {
    return AssetColumns(Query(), *AssetIdFld);
}

void TRepairSet::SetAssetData(const TAssetData& asset) {
    // The machine's Id goes into AssetId, the field that kInsert and kUpdate write as EqiId.
    AssetIdFld->SetAsInteger(asset.Id);
    SetAssetColumns(Query(), asset);
}

bool TRepairSet::Save(bool isNew, const TAssetData& asset, const TRepairData& d) {
    // The editor shows a refused statement and stays open on it, so the refusal goes on
    // to the caller once the row is cancelled; a repair deleted meanwhile just closes it.
    std::exception_ptr refused;
    // SaveRow receives the filler and the writer as separate steps, so the row is filled from
    // asset and d before Insert or Update runs.
    const bool saved = SaveRow(isNew, [&] {
        SetAssetData(asset);
        SetData(d);
    }, [&] {
        try {
            return isNew ? Insert() : Update();
        } catch (...) {
            // Keeps any exception from the statement instead of throwing it through SaveRow, and
            // reports the write as failed.
            refused = std::current_exception();
            return false;
        }
    }, QString());
    // The kept exception reaches the caller, such as the editor's accept, which shows it and stays
    // open.
    if (refused) std::rethrow_exception(refused);
    return saved;
}
