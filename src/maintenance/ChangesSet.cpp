/*
 * Holds change requests joined with their machines and carries out saving, deleting and approving
 * them. A search opens kSelect plus the conditions; saving goes through SaveRow with an explicit
 * insert or update statement. Approval writes the machine's column and the request's approver in
 * one transaction, and only after the commit does ShowApproval update the row in memory. A
 * request's FldIdx picks which machine column it changes, with FldValue1 the value before and
 * FldValue2 the value after.
 */
#include "ChangesSet.h"

#include "admin/Operator.h"
#include "data/jtLib.h"
#include "equipment/AssetColumns.h"
#include "equipment/AssetRestriction.h"
#include "platform/Exceptions.h"

namespace {

// The statement ends inside the where clause with a trailing space, so conditions that each start
// with and can be appended directly.
const QString kSelect = QStringLiteral(
    "select m.*, e.Id as AssetId, e.Code as AssetCode, e.EqiName as AssetName, e.Partno as AssetPartno, "
    "e.Manufactory as AssetManufactory, e.UseDeptId, e.Fixplace as AssetFixplace, "
    "e.Functionary as AssetFunctionary, e.Status as AssetStatus, e.Chkacpt as AssetChkacpt, "
    "e.ClassA as AssetClassA, e.ClassB as AssetClassB, e.ClassC as AssetClassC, e.ClassD as AssetClassD, "
    "e.ClassE as AssetClassE, e.ClassF as AssetClassF from equipments e, changes m where e.Id=m.AssetId ");

// Sanctionman is written as null, so every new request starts pending.
const QString kInsert = QStringLiteral(
    "insert into changes(Id, AssetId, ChgDate, ChgReason, ItmLabel, ItmValue1, ItmValue2, FldIdx, FldValue1, "
    "FldValue2, Chgman, Billman, BillTime, Remarks, Sanctionman)values(:Id, :AssetId, :ChgDate, :ChgReason, "
    ":ItmLabel, :ItmValue1, :ItmValue2, :FldIdx, :FldValue1, :FldValue2, :Chgman, :Billman, :BillTime, "
    ":Remarks, null)");

// Leaves Sanctionman and SanctionTime untouched, so editing a request never changes its approval;
// only WriteApproval writes them.
const QString kUpdate = QStringLiteral(
    "update changes set AssetId=:AssetId, ChgDate=:ChgDate, ChgReason=:ChgReason, ItmLabel=:ItmLabel, "
    "ItmValue1=:ItmValue1, ItmValue2=:ItmValue2, FldIdx=:FldIdx, FldValue1=:FldValue1, FldValue2=:FldValue2, "
    "Chgman=:Chgman, Billman=:Billman, BillTime=:BillTime, Remarks=:Remarks where Id=:Id");

// Per item: the equipment column and the field of the joined row that shows it.
const char* const kColumns[] = {"UseDeptId", "Status", "FixPlace", "Functionary", "ChkAcpt"};
// Matches kColumns entry for entry: item 2 writes equipments.FixPlace and is shown in
// AssetFixplace.
const char* const kShownColumns[] = {"UseDeptId", "AssetStatus", "AssetFixplace", "AssetFunctionary",
                                     "AssetChkacpt"};
// Both arrays have this many entries; ChangeColumn rejects any index outside 0 to 4.
constexpr int kItemCount = 5;
// Approving or revoking this item is checked against the departments the operator may use.
constexpr int kDeptItem = 0;

constexpr int kApplyRight = 102;

using K = FieldKind;

// Turns an empty input into NULL instead of an empty string, and lets a revocation with no old
// value clear the machine's column.
QVariant TextOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The equipment column a request changes.
QString ChangeColumn(int fldIdx) {
    // A null FldIdx arrives as -1 and throws here, inside Approve's transaction before any
    // statement runs; the message is what the user sees.
    if (fldIdx < 0 || fldIdx >= kItemCount) throw Exception(QStringLiteral("无效的变更项目"));
    return QString::fromLatin1(kColumns[fldIdx]);
}

} // namespace

TChangesSet::TChangesSet() {
    AddFieldDefs(*this,
                 {{K::Integer, "Id", -1, "", nullptr},
                  {K::Integer, "AssetId", -1, "", nullptr},
                  kAssetNames,
                  {K::String, "AssetManufactory", 50, "制造厂家", nullptr},
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, nullptr, "FixPlace"},
                  {K::String, "AssetFunctionary", 50, nullptr, "Functionary"},
                  {K::String, "AssetStatus", 50, nullptr, "Status"},
                  {K::String, "AssetChkacpt", 50, nullptr, "ChkAcpt"},
                  kAssetClasses,
                  {K::DateTime, "ChgDate", -1, "申请日期", nullptr},
                  {K::String, "ChgReason", 50, "变更理由", nullptr},
                  {K::String, "ItmLabel", 50, "变更项目", nullptr},
                  {K::String, "ItmValue1", 50, "变更前", nullptr},
                  {K::String, "ItmValue2", 50, "变更后", nullptr},
                  {K::Integer, "FldIdx", -1, "", nullptr},
                  {K::String, "FldValue1", 50, "", nullptr},
                  {K::String, "FldValue2", 50, "", nullptr},
                  {K::String, "Chgman", 50, "申请人", nullptr},
                  {K::String, "Billman", 50, "制单人", nullptr},
                  {K::DateTime, "BillTime", -1, "制单时间", nullptr},
                  {K::String, "Sanctionman", 50, "批准人", nullptr},
                  {K::DateTime, "SanctionTime", -1, "批准时间", nullptr},
                  {K::String, "Remarks", 250, "备注", nullptr}},
                 {"FldIdx", "FldValue1", "FldValue2"});
    // Each field pointer is looked up once by name, after the definitions exist.
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    IdFld = field("Id");
    AssetIdFld = field("AssetId");
    AssetCodeFld = field("AssetCode");
    ChgDateFld = field("ChgDate");
    ChgReasonFld = field("ChgReason");
    ItmLabelFld = field("ItmLabel");
    ItmValue1Fld = field("ItmValue1");
    ItmValue2Fld = field("ItmValue2");
    FldIdxFld = field("FldIdx");
    FldValue1Fld = field("FldValue1");
    FldValue2Fld = field("FldValue2");
    ChgmanFld = field("Chgman");
    BillmanFld = field("Billman");
    BillTimeFld = field("BillTime");
    SanctionmanFld = field("Sanctionman");
    SanctionTimeFld = field("SanctionTime");
    RemarksFld = field("Remarks");
}

int TChangesSet::Search(TChangeWhere& where) {
    return Open(kSelect + where.Conditions());
}

bool TChangesSet::HasCurrent() const {
    const ::DataSet& data = Query();
    // Every check that reads the current row goes through this, because a closed or empty set has
    // no current row.
    return data.Active() && !data.IsEmpty();
}

bool TChangesSet::Approved() const {
    // An empty approver means pending, which matches the null written by kInsert and by a
    // revocation.
    return HasCurrent() && !SanctionmanFld->AsString().isEmpty();
}

TDBParameters TChangesSet::RowParams() const {
    // Binds each statement parameter to the field of the same name; Id is not listed, because
    // InsertWithKey and ExecForKey handle it through IdFld.
    return FieldParams({{"AssetId", "AssetId"}, {"ChgDate", "ChgDate"}, {"ChgReason", "ChgReason"},
                        {"ItmLabel", "ItmLabel"}, {"ItmValue1", "ItmValue1"}, {"ItmValue2", "ItmValue2"},
                        {"FldIdx", "FldIdx"}, {"FldValue1", "FldValue1"}, {"FldValue2", "FldValue2"},
                        {"Chgman", "Chgman"}, {"Billman", "Billman"}, {"BillTime", "BillTime"},
                        {"Remarks", "Remarks"}});
}

void TChangesSet::StampBillTime() {
    // Edits are committed first and the stamp comes after, so RowParams reads the server time; the
    // local time SetInput wrote is replaced here.
    CommitEdits();
    BillTimeFld->SetAsDateTime(Database().ServerNow());
}

bool TChangesSet::Insert() {
    StampBillTime();
    return InsertWithKey(QStringLiteral("changes"), *IdFld, kInsert, RowParams());
}

bool TChangesSet::Update() {
    StampBillTime();
    return ExecForKey(kUpdate, *IdFld, RowParams());
}

bool TChangesSet::CanEdit() {
    // The checks stop at the first refusal: an approved request is frozen, only its writer
    // (Billman) may change it, and the right is tested last.
    if (!HasCurrent()) return false;
    if (Approved()) {
        ShowInfo(QStringLiteral("变更已批准生效,记录不允许修改"));
        return false;
    }
    if (BillmanFld->AsString() != CurrentOperator.LoginId) {
        ShowInfo(QStringLiteral("您没有权限修改他人编制的申请记录"));
        return false;
    }
    return CurrentOperator.CheckRight(kApplyRight, false);
}

bool TChangesSet::Delete() {
    // Unlike CanEdit, the right is checked before anything else, and a row still being edited
    // cannot be deleted.
    if (!CurrentOperator.CheckRight(kApplyRight, false)) return false;
    if (!HasCurrent() || Query().Editing()) return false;
    if (Approved()) {
        ShowInfo(QStringLiteral("变更已批准生效,记录不允许删除"));
        return false;
    }
    if (BillmanFld->AsString() != CurrentOperator.LoginId) {
        ShowInfo(QStringLiteral("您没有权限删除他人编制的申请记录"));
        return false;
    }
    if (!ConfirmDelete()) return false;
    // Runs only after the user confirms; the current row's Id selects the row to delete.
    return DeleteByKey(QStringLiteral("delete from changes where Id=:Id"), *IdFld);
}

bool TChangesSet::Approve(bool approve) {
    if (!HasCurrent()) return false;
    // Only a revocation compares the approver with the operator.
    if (!approve && SanctionmanFld->AsString() != CurrentOperator.LoginId) {
        ShowInfo(QStringLiteral("您不能取消其他人批准的记录"));
        return false;
    }
    // A machine moved out of the operator's departments would leave every list of his.
    const bool movesMachine = !FldIdxFld->IsNull() && FldIdxFld->AsInteger() == kDeptItem;
    // The department tested is where the machine ends up. For FldIdx 0 with FldValue1 A and
    // FldValue2 B, approving checks B and revoking checks A.
    if (movesMachine && !CheckDeptAllowed((approve ? FldValue2Fld : FldValue1Fld)->AsString())) return false;
    QDateTime stamp;
    try {
        TransactionGuard transaction(Database());
        // Only an approval takes a server time; a revocation leaves the stamp invalid, and
        // ShowApproval clears the field instead.
        if (approve) stamp = Database().ServerNow();
        WriteApproval(approve, stamp);
        // Reached only when both updates changed exactly one row each.
        transaction.Commit();
    } catch (const Exception& e) {
        // The guard has rolled back: the machine and the request are as they were.
        ShowError(e);
        return false;
    }
    // The row follows only a committed approval, so the list never shows one that was undone.
    ShowApproval(approve, stamp);
    return true;
}

void TChangesSet::WriteApproval(bool approve, const QDateTime& stamp) {
    // The column name is formatted into the SQL, but it can only come from kColumns through
    // ChangeColumn.
    const QString column = ChangeColumn(FldIdxFld->IsNull() ? -1 : FldIdxFld->AsInteger());
    // An approval writes the after value and a revocation restores the before value; an empty
    // value becomes NULL.
    const QVariant value = TextOrNull((approve ? FldValue2Fld : FldValue1Fld)->AsString());
    const QVariant id = IdFld->Value();
    // Each statement must touch exactly one row. If the machine's row is gone, the first update
    // counts 0, the request is not updated, and the throw below makes Approve roll back.
    bool written = Database().ExecSQL(QStringLiteral("update equipments set %1=:%1 where Id=:Id").arg(column),
                                      {DBParam(column, value), DBParam(QStringLiteral("Id"), AssetIdFld->Value())})
                   == 1;
    // An approval stamps the operator and time; a revocation clears both, so the request is
    // pending again.
    if (written && approve)
        written = Database().ExecSQL(QStringLiteral("update changes set Sanctionman=:Sanctionman, "
                                                    "SanctionTime=:SanctionTime where Id=:Id"),
                                     {DBParam(QStringLiteral("Sanctionman"), CurrentOperator.LoginId),
                                      DBParam(QStringLiteral("SanctionTime"), stamp),
                                      DBParam(QStringLiteral("Id"), id)})
                  == 1;
    else if (written)
        written = Database().ExecSQL(QStringLiteral("update changes set Sanctionman=null, SanctionTime=null "
                                                    "where Id=:Id"),
                                     {DBParam(QStringLiteral("Id"), id)})
                  == 1;
    if (!written) throw Exception(QStringLiteral("找不到记录被更新,操作失败!"));
}

void TChangesSet::ShowApproval(bool approve, const QDateTime& stamp) {
    ::DataSet& data = Query();
    // FldIdx is already in range here: WriteApproval threw on anything else, and this runs only
    // after the commit.
    const int item = FldIdxFld->AsInteger();
    data.Edit();
    if (approve) {
        SanctionmanFld->SetAsString(CurrentOperator.LoginId);
        SanctionTimeFld->SetAsDateTime(stamp);
    } else {
        SanctionmanFld->Clear();
        SanctionTimeFld->Clear();
    }
    // The joined row's machine column takes the value now stored in equipments, so the list shows
    // it without a reload.
    data.FieldByName(QString::fromLatin1(kShownColumns[item]))
        .SetAsString((approve ? FldValue2Fld : FldValue1Fld)->AsString());
    data.Post();
}

void TChangesSet::SetAssetData(const TAssetData& asset) {
    // SetAssetColumns then fills the joined machine columns of the current row from the same
    // asset.
    AssetIdFld->SetAsInteger(asset.Id);
    SetAssetColumns(Query(), asset);
}

void TChangesSet::SetInput(const TChangeInput& input) {
    // An invalid date is stored as NULL.
    ChgDateFld->SetValue(input.ChgDate.isValid() ? QVariant(input.ChgDate) : QVariant());
    ItmLabelFld->SetValue(TextOrNull(input.ItmLabel));
    // FldIdx is stored as given, -1 included; Input also maps a null back to -1.
    FldIdxFld->SetAsInteger(input.FldIdx);
    FldValue1Fld->SetValue(TextOrNull(input.FldValue1));
    FldValue2Fld->SetValue(TextOrNull(input.FldValue2));
    ItmValue1Fld->SetValue(TextOrNull(input.ItmValue1));
    ItmValue2Fld->SetValue(TextOrNull(input.ItmValue2));
    ChgReasonFld->SetValue(TextOrNull(input.ChgReason));
    ChgmanFld->SetValue(TextOrNull(input.Chgman));
    RemarksFld->SetValue(TextOrNull(input.Remarks));
    BillmanFld->SetAsString(CurrentOperator.LoginId);
    // This is a placeholder only: Insert and Update restamp BillTime with the server's clock.
    BillTimeFld->SetAsDateTime(QDateTime::currentDateTime());
}

TChangeInput TChangesSet::Input() const {
    TChangeInput input;
    input.ChgDate = ChgDateFld->AsDateTime();
    input.ItmLabel = ItmLabelFld->AsString();
    input.FldIdx = FldIdxFld->IsNull() ? -1 : FldIdxFld->AsInteger();
    input.FldValue1 = FldValue1Fld->AsString();
    input.FldValue2 = FldValue2Fld->AsString();
    input.ItmValue1 = ItmValue1Fld->AsString();
    input.ItmValue2 = ItmValue2Fld->AsString();
    input.ChgReason = ChgReasonFld->AsString();
    input.Chgman = ChgmanFld->AsString();
    input.Remarks = RemarksFld->AsString();
    input.Billman = BillmanFld->AsString();
    input.BillTime = BillTimeFld->AsDateTime();
    return input;
}

bool TChangesSet::Save(bool isNew, const TAssetData& asset, const TChangeInput& input) {
    // Only a request deleted at another workstation updates no row.
    return SaveRow(isNew, [&] {
        // As the declaration states, these values go into the appended or edited row before Insert
        // or Update writes it.
        SetAssetData(asset);
        SetInput(input);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QStringLiteral("保存失败, 该变更申请已被删除."));
}
