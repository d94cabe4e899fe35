/*
 * Holds the equipment ledger as a data set and writes it back. The constructor binds the columns
 * of kFields with their titles and date formats. The Open functions load rows by id, by a
 * TAssetWhere or by an accessory search. Saves take values from the current row into the named
 * parameters of fixed statements. RowParams maps each parameter name to a column through
 * ColumnOfParam. They also log the operator's action, and AddNew, SaveLogged and DeleteCurrent
 * catch, log and show failures. Department rules from AssetRestriction run before a machine is
 * added or saved. A delete clears the machine's dependent rows before the machine in one
 * transaction.
 */
#include "AssetsSet.h"

#include "AccessoriesWhere.h"
#include "AssetLabels.h"
#include "AssetRestriction.h"
#include "DeptFld.h"
#include "Equiploger.h"
#include "admin/CodeRightSet.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using K = FieldKind;

// One ledger column: its kind, its name, its size (-1 for kinds that take none) and its fixed
// title.
struct FieldDef {
    K kind;
    const char* name;
    int size;
    const char* label;  // null: the ledger's configurable title
};

// Bound in this order; the department lookups follow UseDeptId.
const FieldDef kFields[] = {
    {K::Integer, "Id", -1, "ID"}, {K::String, "Code", 30, nullptr}, {K::String, "EqiName", 50, nullptr},
    {K::String, "PartNo", 50, nullptr}, {K::String, "MainCode", 50, nullptr},
    {K::String, "Manufactory", 50, nullptr}, {K::String, "ClassA", 30, nullptr},
    {K::String, "ClassB", 30, nullptr}, {K::String, "ClassC", 30, nullptr}, {K::String, "ClassD", 30, nullptr},
    {K::String, "ClassE", 30, nullptr}, {K::String, "ClassF", 30, nullptr},
    {K::Integer, "DurableYears", -1, "耐用年限"}, {K::Float, "Weight", -1, "重量(kg)"},
    {K::Float, "Power", -1, "总功率(kw)"}, {K::Float, "Jcoefficient", -1, "机系数"},
    {K::Float, "Dcoefficient", -1, "电系数"}, {K::Float, "Rcoefficient", -1, "热系数"},
    {K::DateTime, "BuyDate", -1, "购置日期"}, {K::String, "ChkAcpt", 20, nullptr},
    {K::String, "Status", 20, nullptr}, {K::String, "UseDeptId", 50, nullptr},
    {K::String, "FixPlace", 50, nullptr}, {K::DateTime, "FactoryDate", -1, "出厂日期"},
    {K::String, "FactoryCode", 50, nullptr}, {K::DateTime, "UseDate", -1, "启用日期"},
    {K::String, "FundSource", 50, nullptr}, {K::String, "Functionary", 20, nullptr},
    {K::Float, "OriginalValue", -1, "设备原值"}, {K::Memo, "Remark", -1, nullptr},
    {K::String, "FinanceType", 20, nullptr}, {K::String, "DepreciationYears", 20, "折旧年限"},
    {K::String, "Str1", 50, nullptr}, {K::String, "Str2", 50, nullptr}, {K::String, "Str3", 50, nullptr},
    {K::String, "Str4", 50, nullptr}, {K::String, "Str5", 50, nullptr}, {K::String, "Str6", 50, nullptr},
    {K::String, "Str7", 50, nullptr}, {K::Float, "Float1", -1, nullptr}, {K::Float, "Float2", -1, nullptr},
    {K::Float, "Float3", -1, nullptr}, {K::Float, "Float4", -1, nullptr}, {K::Float, "Float5", -1, nullptr},
    {K::Float, "Float6", -1, nullptr}, {K::Float, "Float7", -1, nullptr}, {K::Float, "Float8", -1, nullptr},
    {K::Float, "Float9", -1, nullptr}, {K::DateTime, "Date1", -1, nullptr},
    {K::DateTime, "Date2", -1, nullptr}, {K::DateTime, "Date3", -1, nullptr},
    {K::String, "Addman", 30, nullptr}, {K::DateTime, "AddTime", -1, nullptr},
    {K::String, "Paras", 250, nullptr}, {K::Memo, "Configs", -1, "其他项目"},
};

// Remark starts hidden in grids even for an operator allowed to see it. Columns restricted for the
// operator also start hidden.
bool DefaultVisible(const QString& name) {
    return name != u"Remark" && AssetColumnVisible(name);
}

// Statement parameters whose names are not the column's.
QString ColumnOfParam(const QString& param) {
    // Built once, on the first call. OrgnlVl and Rmrk, plus the numbered S, F and D names, map to
    // OriginalValue, Remark and the Str, Float and Date columns: ':F4' reads Float4. Any other
    // name, such as ':Code', is taken as its own column.
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> a{{QStringLiteral("OrgnlVl"), QStringLiteral("OriginalValue")},
                                  {QStringLiteral("Rmrk"), QStringLiteral("Remark")}};
        for (int i = 1; i <= 9; ++i) {
            a.insert(QStringLiteral("S%1").arg(i), QStringLiteral("Str%1").arg(i));
            a.insert(QStringLiteral("F%1").arg(i), QStringLiteral("Float%1").arg(i));
            a.insert(QStringLiteral("D%1").arg(i), QStringLiteral("Date%1").arg(i));
        }
        return a;
    }();
    return aliases.value(param, param);
}

// The basic profile only, without the user-defined columns; OriginalValue is bound through
// :OrgnlVl.
const QString kBasicUpdate = QStringLiteral(
    "update equipments set Code=:Code, EqiName=:EqiName, PartNo=:PartNo, MainCode=:MainCode, ClassA=:ClassA, "
    "ClassB=:ClassB, ClassC=:ClassC, ClassD=:ClassD, ClassE=:ClassE, ClassF=:ClassF, Manufactory=:Manufactory, "
    "FactoryDate=:FactoryDate, FactoryCode=:FactoryCode, UseDeptId=:UseDeptId, Functionary=:Functionary, "
    "FixPlace=:FixPlace, ChkAcpt=:ChkAcpt, Status=:Status, BuyDate=:BuyDate, FundSource=:FundSource, "
    "OriginalValue=:OrgnlVl, UseDate=:UseDate, FinanceType=:FinanceType, DepreciationYears=:DepreciationYears, "
    "DurableYears=:DurableYears where Id=:Id");

// The extended profile: parameters, power and factor figures, the user-defined columns and
// Configs, with Remark bound through :Rmrk.
const QString kExtendedUpdate = QStringLiteral(
    "update equipments set Paras=:Paras, Weight=:Weight, Power=:Power, Jcoefficient=:Jcoefficient, "
    "Dcoefficient=:Dcoefficient, Rcoefficient=:Rcoefficient, Str1=:S1, Str2=:S2, Str3=:S3, Str4=:S4, Str5=:S5, "
    "Str6=:S6, Str7=:S7, Float1=:F1, Float2=:F2, Float3=:F3, [Float4]=:F4, Float5=:F5, Float6=:F6, Float7=:F7, "
    "[Float8]=:F8, Float9=:F9, Date1=:D1, Date2=:D2, Date3=:D3, Configs=:Configs, Remark=:Rmrk where Id=:Id");

// Writes every column of kFields, Id, Addman and AddTime included. SaveAll uses it for a machine
// whose Id is 0.
const QString kFullInsert = QStringLiteral(
    "insert into equipments(Id, Code, EqiName, Paras, MainCode, BuyDate, ChkAcpt, Status, DurableYears, Weight, "
    "Power, FinanceType, DepreciationYears, Jcoefficient, Dcoefficient, Rcoefficient, ClassA, ClassB, ClassC, "
    "ClassD, ClassE, ClassF, UseDeptId, FixPlace, Manufactory, PartNo, FactoryDate, FactoryCode, UseDate, "
    "FundSource, Functionary, OriginalValue, Remark, Str1, Str2, Str3, Str4, Str5, Str6, Str7, Float1, Float2, "
    "Float3, [Float4], Float5, Float6, Float7, [Float8], Float9, Date1, Date2, Date3, Addman, AddTime, Configs)"
    "values(:Id, :Code, :EqiName, :Paras, :MainCode, :BuyDate, :ChkAcpt, :Status, :DurableYears, :Weight, "
    ":Power, :FinanceType, :DepreciationYears, :Jcoefficient, :Dcoefficient, :Rcoefficient, :ClassA, :ClassB, "
    ":ClassC, :ClassD, :ClassE, :ClassF, :UseDeptId, :FixPlace, :Manufactory, :PartNo, :FactoryDate, "
    ":FactoryCode, :UseDate, :FundSource, :Functionary, :OrgnlVl, :Rmrk, :S1, :S2, :S3, :S4, :S5, :S6, :S7, "
    ":F1, :F2, :F3, :F4, :F5, :F6, :F7, :F8, :F9, :D1, :D2, :D3, :Addman, :AddTime, :Configs)");

// Sets the same columns as kFullInsert except Id, which selects the row.
const QString kFullUpdate = QStringLiteral(
    "update equipments set Code=:Code, EqiName=:EqiName, Paras=:Paras, MainCode=:MainCode, "
    "DurableYears=:DurableYears, Weight=:Weight, Power=:Power, FinanceType=:FinanceType, "
    "DepreciationYears=:DepreciationYears, Jcoefficient=:Jcoefficient, Dcoefficient=:Dcoefficient, "
    "Rcoefficient=:Rcoefficient, ClassA=:ClassA, ClassB=:ClassB, ClassC=:ClassC, ClassD=:ClassD, "
    "ClassE=:ClassE, ClassF=:ClassF, BuyDate=:BuyDate, ChkAcpt=:ChkAcpt, Status=:Status, "
    "UseDeptId=:UseDeptId, FixPlace=:FixPlace, Manufactory=:Manufactory, PartNo=:PartNo, "
    "FactoryDate=:FactoryDate, FactoryCode=:FactoryCode, UseDate=:UseDate, FundSource=:FundSource, "
    "Functionary=:Functionary, OriginalValue=:OrgnlVl, Remark=:Rmrk, Str1=:S1, Str2=:S2, Str3=:S3, Str4=:S4, "
    "Str5=:S5, Str6=:S6, Str7=:S7, Float1=:F1, Float2=:F2, Float3=:F3, [Float4]=:F4, Float5=:F5, Float6=:F6, "
    "Float7=:F7, [Float8]=:F8, Float9=:F9, Date1=:D1, Date2=:D2, Date3=:D3, Addman=:Addman, AddTime=:AddTime, "
    "Configs=:Configs where Id=:Id");

// The statements hanging rows are removed with, before the record itself.
const char* const kDependentDeletes[] = {
    "delete from eqifile where EqiId=:EqiId",
    "delete from eqimages where EqiId=:EqiId",
    "delete from accessories where EqiId=:EqiId",
    "delete from equiplogsdl where LogId in (select Id from equiplogs where EquipId=:EqiId)",
    "delete from equiplogs where EquipId=:EqiId",
    "delete from eqievents where EqiId=:EqiId",
    "delete from accidents where AssetId=:EqiId",
    "delete from partuse where RepairId in (select Id from repairs where EqiId=:EqiId)",
    "delete from repairs where EqiId=:EqiId",
    "delete from partuse where CarecordId in (select crId from carecords where crAssetId=:EqiId)",
    "delete from carecords where crAssetId=:EqiId",
    "delete from careitems where ciAssetId=:EqiId",
    "delete from changes where AssetId=:EqiId",
};

Field& DeptOf(const TAssetsSet& set) {
    // Looks the field up by name on each call.
    return set.Query().FieldByName(QStringLiteral("UseDeptId"));
}

// A department-restricted operator's machine starts in his first department, or it would leave
// his ledger at the next refresh.
void StartInFirstDept(const TAssetsSet& set) {
    // A department already chosen is kept; the callers' checks judge it afterwards.
    if (!DeptOf(set).AsString().isEmpty()) return;
    const QString first = FirstAllowedDept();
    // FirstAllowedDept is empty both for an unrestricted operator and when no department passes.
    // In either case the field stays empty.
    if (!first.isEmpty()) DeptOf(set).SetAsString(first);
}

} // namespace

TAssetsSet::TAssetsSet() {
    // Fields are added in kFields order, which is the order of columns in the set.
    for (const FieldDef& def : kFields) {
        const QString name = QString::fromLatin1(def.name);
        const QString label = def.label ? QString::fromUtf8(def.label) : AssetLabel(name);
        Field* field = AddField(def.kind, name, def.size, DefaultVisible(name), label);
        if (name == u"UseDeptId") AddDeptLookups(Query(), *field);
        // The ledger's dates are days; a time stored with one (an import, another program)
        // is no part of what the grids and profile boxes show.
        if (def.kind == K::DateTime && name != u"AddTime")
            field->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    // These pointers are taken after the loop, once every field exists.
    IdFld = &Query().FieldByName(QStringLiteral("Id"));
    CodeFld = &Query().FieldByName(QStringLiteral("Code"));
    EqiNameFld = &Query().FieldByName(QStringLiteral("EqiName"));
    PartNoFld = &Query().FieldByName(QStringLiteral("PartNo"));
    ManufactoryFld = &Query().FieldByName(QStringLiteral("Manufactory"));
    AddTimeFld = &Query().FieldByName(QStringLiteral("AddTime"));
}

void TAssetsSet::OpenById(int id) {
    // The id is passed as a parameter, not written into the statement text.
    Open(QStringLiteral("select * from equipments where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
}

void TAssetsSet::OpenByWhere(TAssetWhere& where) {
    Open(where.ListSql());
}

void TAssetsSet::FilterByWhere() {
    ::DataSet& data = Query();
    // Needs an open set. The filter applies Where's conditions to rows the query has already
    // limited to visible machines.
    if (!data.Active()) return;
    data.SetFilter(Where.FilterText());
    data.SetFiltered(true);
}

void TAssetsSet::OpenByAccessories(TAccessoriesWhere& where) {
    Open(where.EquipmentSql());
}

TDBParameters TAssetsSet::RowParams(const QString& sql) const {
    // Every ':name' in the statement, in order of appearance, becomes a parameter. It carries the
    // value of the column ColumnOfParam names and keeps a pointer to that field. Example:
    // "OriginalValue=:OrgnlVl" yields OrgnlVl holding OriginalValue's value.
    static const QRegularExpression marker(QStringLiteral(":(\\w+)"));
    TDBParameters params;
    for (const auto& match : marker.globalMatch(sql)) {
        const QString name = match.captured(1);
        const Field& source = Query().FieldByName(ColumnOfParam(name));
        params.append({name, source.Value(), &source});
    }
    return params;
}

QList<const Field*> TAssetsSet::LogFields(std::initializer_list<const char*> names) const {
    QList<const Field*> fields;
    // Each name must be a field of the set; these fields identify the machine in the operator log.
    for (const char* name : names) fields.append(&Query().FieldByName(QString::fromLatin1(name)));
    return fields;
}

bool TAssetsSet::AddNew() {
    // A default department is set first, so the check below judges the department the machine will
    // actually get.
    StartInFirstDept(*this);
    // A refused department stops the add before any time is set or row written.
    if (!CheckDeptAllowed(DeptOf(*this).AsString())) return false;
    const auto logged = LogFields({"Id", "Code", "EqiName", "PartNo", "Manufactory"});
    try {
        // The add time is taken from the database server's clock.
        AddTimeFld->SetAsDateTime(DB.ServerNow());
        int rows = 0;
        // InsertNewKey hands a new key to the callback. The callback stores it in Id before
        // inserting, and rows receives the affected count.
        DB.InsertNewKey(QStringLiteral("equipments"), QStringLiteral("Id"), [&](int key) {
            IdFld->SetAsInteger(key);
            // Only the quick-add columns are written here; the rest of the row's fields are not
            // part of this insert.
            return DB.ExecSQL(
                QStringLiteral("insert into equipments(Id, Code, EqiName, PartNo, Manufactory, UseDeptId, "
                               "Addman, AddTime)values(:Id,:Code,:EqiName,:PartNo,:Manufactory,:UseDeptId,"
                               ":Addman,:AddTime)"),
                {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("Code"), CodeFld->Value()),
                 DBParam(QStringLiteral("EqiName"), EqiNameFld->Value()),
                 DBParam(QStringLiteral("PartNo"), PartNoFld->Value()),
                 DBParam(QStringLiteral("Manufactory"), ManufactoryFld->Value()),
                 DBParam(QStringLiteral("UseDeptId"), DeptOf(*this).Value()),
                 DBParam(QStringLiteral("Addman"), CurrentOperator.LoginId),
                 DBParam(QStringLiteral("AddTime"), AddTimeFld->Value())});
        }, &rows);
        // Addman is copied onto the row so the set shows what was inserted.
        Query().FieldByName(QStringLiteral("Addman")).SetAsString(CurrentOperator.LoginId);
        // The add is logged as successful, and reported, only when exactly one row was inserted.
        WriteOperatorLogFor(TLogAction::AddAsset, rows == 1, logged);
        return rows == 1;
    } catch (const Exception& e) {
        // A failure is logged with its message, shown to the operator and reported as false.
        WriteOperatorLog(TLogAction::AddAsset, e.Message(), TLogResult::Exception, logged);
        ShowError(e);
        return false;
    }
}

bool TAssetsSet::SaveBasic() {
    Query().UpdateRecord();
    // The department check runs before SaveLogged, so a refused department opens no transaction
    // and writes no log.
    return CheckDeptAllowed(DeptOf(*this).AsString()) &&
           SaveLogged(kBasicUpdate, BasicLogFields(), TLogAction::EditBasic);
}

bool TAssetsSet::SaveExtended() {
    // No department check here: the extended update does not write UseDeptId.
    return SaveLogged(kExtendedUpdate, ExtendedLogFields(), TLogAction::EditExtended);
}

bool TAssetsSet::SaveLogged(const QString& updateSql, const QStringList& logFields, TLogAction action) {
    Query().UpdateRecord();
    const auto logged = LogFields({"Id", "Code", "EqiName", "PartNo"});
    // The change log is written inside the same transaction as the update, so a rollback takes it
    // back as well.
    TEquiploger logger;
    try {
        DB.BeginTrans();
        logger.Start(IdFld->AsInteger());
        // logFields limits which columns are compared and logged. The basic list logs UseDeptPath
        // rather than the department code.
        logger.LogChanges(Query(), logFields);
        // Every parameter of updateSql is read from the current row.
        const int rows = UpdateRow(updateSql, RowParams(updateSql));
        WriteOperatorLogFor(action, rows == 1, logged);
        DB.CommitTrans();
        // A count other than 1 still commits its log and returns false.
        return rows == 1;
    } catch (const Exception& e) {
        // Rolls back only when a transaction is open, since the failure may have come from
        // BeginTrans itself.
        if (DB.InTransaction()) DB.RollbackTrans();
        WriteOperatorLog(action, e.Message(), TLogResult::Exception, logged);
        ShowError(e);
        return false;
    }
}

bool TAssetsSet::SaveAll() {
    ::DataSet& data = Query();
    // Puts the row in edit state when it is not, so the Post at the end has an edit to post.
    // SaveAll catches nothing: refusals and failing statements reach the caller as exceptions.
    if (data.Editing()) data.UpdateRecord();
    else data.Edit();
    // Id 0 marks a machine not yet in the database; only such a machine gets a default department.
    if (IdFld->AsInteger() == 0) StartInFirstDept(*this);
    // Throws with the same text CheckDeptAllowed would show, leaving the caller to report it.
    if (!DeptAllowed(DeptOf(*this).AsString())) throw Exception(DeptRefusal());
    int rows = 0;
    if (IdFld->AsInteger() != 0) {
        rows = UpdateRow(kFullUpdate, RowParams(kFullUpdate));
    } else {
        // Addman and AddTime are filled before RowParams reads them for the insert.
        data.FieldByName(QStringLiteral("Addman")).SetAsString(CurrentOperator.LoginId);
        AddTimeFld->SetAsDateTime(DB.ServerNow());
        DB.InsertNewKey(QStringLiteral("equipments"), QStringLiteral("Id"), [&](int key) {
            IdFld->SetAsInteger(key);
            // The insert's :Id reads the key just stored in IdFld.
            return DB.ExecSQL(kFullInsert, RowParams(kFullInsert));
        }, &rows);
    }
    // The row is posted whatever the count, and the count decides the result.
    data.Post();
    return rows == 1;
}

bool TAssetsSet::DeleteCurrent() {
    // The log fields and the id are taken while the row is still in the set.
    const auto logged = LogFields({"Id", "Code", "EqiName", "PartNo", "Manufactory"});
    const int id = IdFld->AsInteger();
    try {
        DB.BeginTrans();
        // Each dependent statement is bound to :EqiId. Part uses are removed before the repairs
        // and care records they reference, and log details before their logs.
        for (const char* sql : kDependentDeletes)
            DB.Execute(QString::fromLatin1(sql), {DBParam(QStringLiteral("EqiId"), id)});
        const int rows = DB.ExecSQL(QStringLiteral("delete from equipments where Id=:Id"),
                                    {DBParam(QStringLiteral("Id"), id)});
        WriteOperatorLogFor(TLogAction::DeleteAsset, rows == 1, logged);
        DB.CommitTrans();
        // The row leaves the set only after the commit, and only when the database removed exactly
        // one row.
        if (rows == 1) Query().Delete();
        return rows == 1;
    } catch (const Exception& e) {
        if (DB.InTransaction()) DB.RollbackTrans();
        WriteOperatorLog(TLogAction::DeleteAsset, e.Message(), TLogResult::Exception, logged);
        ShowError(e);
        return false;
    }
}

void TAssetsSet::GetAssetData(TAssetData& data) const {
    // Copies the named fields as text. UseDeptName and UseDeptPath are not in kFields and come
    // from the department lookups.
    const auto text = [this](const char* name) {
        return Query().FieldByName(QString::fromLatin1(name)).AsString();
    };
    data.Id = IdFld->AsInteger();
    data.Code = text("Code");
    data.EqiName = text("EqiName");
    data.PartNo = text("PartNo");
    data.ClassA = text("ClassA");
    data.ClassB = text("ClassB");
    data.ClassC = text("ClassC");
    data.ClassD = text("ClassD");
    data.ClassE = text("ClassE");
    data.ClassF = text("ClassF");
    data.UseDeptId = text("UseDeptId");
    data.UseDeptName = text("UseDeptName");
    data.UseDeptPath = text("UseDeptPath");
    data.FixPlace = text("FixPlace");
    data.Status = text("Status");
    data.Functionary = text("Functionary");
    data.ChkAcpt = text("ChkAcpt");
}

TAssetData TAssetsSet::AssetData() const {
    TAssetData data;
    GetAssetData(data);
    return data;
}

bool TAssetsSet::CanEdit() const {
    // Without right 119 no machine can be edited.
    if (!CurrentOperator.HasRight(119)) return false;
    // With the day-edit restriction, only a machine whose add time lies within 24 hours of now, on
    // either side, is editable. Added 23 h ago gives 82800 s < 86400, editable; 25 h ago gives
    // 90000 s, not editable. A missing add time is never editable.
    if (!Restrictions.DayEdit) return true;
    const QDateTime added = AddTimeFld->AsDateTime();
    return added.isValid() && qAbs(added.secsTo(QDateTime::currentDateTime())) < 24 * 60 * 60;
}

const QStringList& TAssetsSet::BasicLogFields() {
    // Built once and split on single spaces, so the names must be separated by exactly one space.
    static const QStringList names = QStringLiteral(
        "Code EqiName MainCode DurableYears BuyDate ChkAcpt Status UseDeptPath FixPlace Manufactory PartNo "
        "FactoryDate FactoryCode UseDate FundSource Functionary OriginalValue DepreciationYears FinanceType "
        "ClassA ClassB ClassC ClassD ClassE ClassF").split(u' ');
    return names;
}

const QStringList& TAssetsSet::ExtendedLogFields() {
    static const QStringList names = QStringLiteral(
        "Paras Configs Weight Power Jcoefficient Dcoefficient Rcoefficient Str1 Str2 Str3 Str4 Str5 Str6 "
        "Float1 Float2 Float3 Float4 Float5 Float6 Float7 Float8 Float9 Date1 Date2 Date3").split(u' ');
    return names;
}

bool CheckCodePrefix(const QString& code) {
    // An empty prefix admits any code. Otherwise the code must start with the prefix,
    // case-sensitively: prefix 'P' admits 'P001' but not 'p001'.
    if (Restrictions.CodePrefix.isEmpty() || code.startsWith(Restrictions.CodePrefix)) return true;
    ShowInfo(QStringLiteral("编码不符合要求."));
    return false;
}
