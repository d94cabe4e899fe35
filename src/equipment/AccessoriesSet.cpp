/*
 * Record set of accessories attached to equipment. The constructor declares every field before any
 * open, so each result is loaded into these fields: the accessory's own columns, the equipment's
 * asset columns and the user-labelled S1 to S3 and F1 to F3. Save puts a row into append or edit
 * state through SaveRow, copies asset and input values into it, and writes them. A new row goes to
 * Insert, which takes a fresh key from InsertWithKey. An edited row goes to Update, which reaches
 * UpdateRow through ExecForKey, so only changed columns are written, and only if no other
 * workstation changed them.
 */
#include "AccessoriesSet.h"

#include "AccessoriesWhere.h"
#include "AssetColumns.h"
#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"

namespace {

using K = FieldKind;

// The :Id value is not in RowParams; InsertWithKey adds it for each candidate key.
const QString kInsert = QStringLiteral(
    "insert into accessories(Id, EqiId, ProductName, PartNo, Madein, Unit, ClassA, S1, S2, S3, F1, "
    "F2, F3, Remark)values(:Id, :EqiId, :ProductName,:PartNo,:Madein,:Unit,:ClassA,:S1,:S2,:S3,:F1,"
    ":F2,:F3,:Remark)");

// The statement has the shape ParseUpdate accepts, and every set item names a RowParams parameter
// with a source field, so every column is checked against the database before writing. The :Id
// parameter comes from ExecForKey.
const QString kUpdate = QStringLiteral(
    "update accessories set EqiId=:EqiId, ProductName=:ProductName, PartNo=:PartNo, Unit=:Unit, "
    "Madein=:Madein, ClassA=:ClassA, S1=:S1, S2=:S2, S3=:S3, F1=:F1, F2=:F2, F3=:F3, "
    "Remark=:Remark where Id=:Id");

} // namespace

TAccessoriesSet::TAccessoriesSet() {
    // The user-defined columns S1–F3 follow ClassA and take the accessory labels.
    AddFieldDefs(*this,
                 {{K::Integer, "Id", -1, "Id", nullptr},
                  {K::Integer, "EqiId", -1, "EqiId", nullptr},
                  kAssetNames,
                  {K::String, "AssetManufactory", 50, nullptr, "Manufactory"},
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, nullptr, "FixPlace"},
                  {K::String, "AssetFunctionary", 50, nullptr, "Functionary"},
                  {K::String, "AssetStatus", 50, nullptr, "Status"},
                  {K::String, "AssetChkacpt", 50, nullptr, "ChkAcpt"},
                  kAssetClasses,
                  {K::String, "ProductName", 50, "附件名称", nullptr},
                  {K::String, "PartNo", 50, "型号规格", nullptr},
                  {K::String, "Madein", 50, "产地", nullptr},
                  {K::String, "Unit", 20, "单位", nullptr},
                  {K::String, "ClassA", 30, "分类", nullptr}},
                 {QStringLiteral("Id"), QStringLiteral("EqiId")});
    // A label list shorter than three gives an empty label for the rest, since value(i) returns an
    // empty string past its end.
    for (int i = 0; i < 3; ++i)
        SFlds[size_t(i)] = AddField(K::String, QStringLiteral("S%1").arg(i + 1), 50, true,
                                    AppLabels.AccessoryStr.value(i));
    for (int i = 0; i < 3; ++i)
        FFlds[size_t(i)] = AddField(K::Float, QStringLiteral("F%1").arg(i + 1), -1, true,
                                    AppLabels.AccessoryFloat.value(i));
    RemarkFld = AddField(K::String, QStringLiteral("Remark"), 50, true, QStringLiteral("备注"));
    // The pointers are looked up only after every field has been added.
    const auto field = [this](const char* name) {
        return &Query().FieldByName(QString::fromLatin1(name));
    };
    IdFld = field("Id");
    EqiIdFld = field("EqiId");
    ProductNameFld = field("ProductName");
    PartNoFld = field("PartNo");
    MadeinFld = field("Madein");
    UnitFld = field("Unit");
    ClassAFld = field("ClassA");
}

void TAccessoriesSet::OpenByWhere(TAccessoriesWhere& where) {
    // The statement comes from the where object, with no parameters.
    Open(where.AccessoryListSql());
}

void TAccessoriesSet::OpenById(int id) {
    TAccessoriesWhere where;
    where.IdFld->SetAsInteger(id);
    OpenByWhere(where);
}

void TAccessoriesSet::SetAssetData(const TAssetData& data) {
    EqiIdFld->SetAsInteger(data.Id);
    // EqiId links the accessory to the equipment, and the asset columns copy that equipment's data
    // for display.
    SetAssetColumns(Query(), data);
}

void TAccessoriesSet::GetAssetData(TAssetData& data) const {
    data = AssetColumns(Query(), *EqiIdFld);
}

void TAccessoriesSet::SetInput(const TAccessoryInput& input) {
    ProductNameFld->SetAsString(input.ProductName);
    PartNoFld->SetAsString(input.PartNo);
    MadeinFld->SetAsString(input.Madein);
    UnitFld->SetAsString(input.Unit);
    ClassAFld->SetAsString(input.ClassA);
    for (size_t i = 0; i < 3; ++i) {
        SFlds[i]->SetAsString(input.S[i]);
        FFlds[i]->SetValue(input.F[i]);
    }
    RemarkFld->SetAsString(input.Remark);
}

TAccessoryInput TAccessoriesSet::Input() const {
    TAccessoryInput input;
    input.ProductName = ProductNameFld->AsString();
    input.PartNo = PartNoFld->AsString();
    input.Madein = MadeinFld->AsString();
    input.Unit = UnitFld->AsString();
    input.ClassA = ClassAFld->AsString();
    for (size_t i = 0; i < 3; ++i) {
        input.S[i] = SFlds[i]->AsString();
        input.F[i] = FFlds[i]->Value();
    }
    input.Remark = RemarkFld->AsString();
    return input;
}

TDBParameters TAccessoriesSet::RowParams() const {
    // Each parameter takes its name from the field of the same name. This gives UpdateRow a source
    // field for every column of kUpdate.
    return FieldParams({{"EqiId", "EqiId"}, {"ProductName", "ProductName"}, {"PartNo", "PartNo"},
                        {"Madein", "Madein"}, {"Unit", "Unit"}, {"ClassA", "ClassA"}, {"S1", "S1"},
                        {"S2", "S2"}, {"S3", "S3"}, {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"},
                        {"Remark", "Remark"}});
}

bool TAccessoriesSet::Insert() {
    return InsertWithKey(QStringLiteral("accessories"), *IdFld, kInsert, RowParams());
}

bool TAccessoriesSet::Update() {
    return ExecForKey(kUpdate, *IdFld, RowParams());
}

bool TAccessoriesSet::Save(bool isNew, const TAssetData& asset, const TAccessoryInput& input) {
    // Only an accessory deleted at another workstation updates no row.
    return SaveRow(isNew, [&] {
        SetAssetData(asset);
        SetInput(input);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QStringLiteral("保存失败, 该附件已被删除."));
}

bool TAccessoriesSet::DeleteCurrent() {
    ::DataSet& data = Query();
    if (!data.Active() || data.IsEmpty()) return false;
    // Unlike DeleteByKey, the row count is not checked and edit state is not refused: the row
    // leaves memory whatever the statement reports.
    Database().ExecSQL(QStringLiteral("delete from accessories where Id=:Id"),
                       {DBParam(QStringLiteral("Id"), IdFld->Value())});
    data.Delete();
    return true;
}
