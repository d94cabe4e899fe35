/*
 * Imports machines from a spreadsheet into the equipment ledger, on top of the general importer
 * base class. Targets offers the ledger fields that are visible. Adjust turns a department name
 * into its code. CheckRows checks codes and departments before anything is written. StartWrite
 * prepares one insert over every stored field, and CompleteRow fills in and checks each row's
 * department before it is written. Lookups run through the shared ScratchSet, so each query
 * replaces the previous result and is read straight away.
 */
#include "AssetImportFrm.h"

#include "admin/CodeRightSet.h"
#include "admin/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "equipment/AssetRestriction.h"
#include "equipment/AssetsSet.h"
#include "platform/Exceptions.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

namespace {

// The ledger's fields a sheet may fill, in the mapping's order; Str7 is not offered.
const QStringList& ImportedFields() {
    // Split on single spaces, so the names must be separated by exactly one space.
    static const QStringList names =
        QStringLiteral(
            "Code EqiName PartNo MainCode DurableYears Weight Power Jcoefficient "
            "Dcoefficient Rcoefficient ClassA ClassB ClassC ClassD ClassE ClassF BuyDate "
            "ChkAcpt Status UseDeptId FixPlace Manufactory FactoryDate FactoryCode UseDate "
            "FundSource Functionary OriginalValue Remark FinanceType DepreciationYears "
            "Str1 Str2 Str3 Str4 Str5 Str6 Float1 Float2 Float3 Float4 Float5 Float6 "
            "Float7 Float8 Float9 Date1 Date2 Date3")
            .split(u' ');
    return names;
}

bool Found(const QString& sql, const QString& value) {
    // The query result is read before the next query reuses ScratchSet.
    ScratchSet.Open(sql, {DBParam(QStringLiteral("Value"), value)});
    return !ScratchSet.DataSet().IsEmpty();
}

bool DeptExists(const QString& code) {
    // An empty department counts as existing, so a blank cell is not reported here.
    return code.isEmpty() ||
           Found(QStringLiteral("select Code from department where Code=:Value"), code);
}

// Whether a code is stored already, as upper(Code)=upper(:Value) finds it. The ledger's codes
// are read once; only a code that matches one of them regardless of case is asked about.
std::function<bool(const QString&)> CodeStored() {
    // The set is shared, so it stays alive for as long as any copy of the returned function.
    auto stored = std::make_shared<QSet<QString>>();
    ScratchSet.Open(QStringLiteral("select Code from equipments where Code is not null"));
    DataSet& codes = ScratchSet.DataSet();
    for (codes.First(); !codes.Eof(); codes.Next()) stored->insert(codes.Fields(0).AsString().toUpper());
    return [stored](const QString& code) {
        return stored->contains(code.toUpper()) &&
               Found(QStringLiteral("select top 1 Id from equipments where upper(Code)=upper(:Value)"),
                     code);
    };
}

// Departments repeat from row to row; each is asked about once.
std::function<bool(const QString&)> Remembered(std::function<bool(const QString&)> ask) {
    // Both true and false answers are cached, keyed by the exact value, so "D1" and "d1" are asked
    // about separately.
    auto known = std::make_shared<QHash<QString, bool>>();
    return [known, ask](const QString& value) {
        const auto found = known->constFind(value);
        return found != known->constEnd() ? *found : *known->insert(value, ask(value));
    };
}

} // namespace

TAssetImportFrm::TAssetImportFrm(QWidget* parent)
    : TImportersFrm(parent), m_assets(std::make_unique<TAssetsSet>()) {}

TAssetImportFrm::~TAssetImportFrm() = default;

QList<TImportTarget> TAssetImportFrm::Targets() const {
    QStringList shown;
    for (const QString& name : ImportedFields())
        if (AssetColumnVisible(name)) shown.append(name);
    // Targets are only offered for columns that AssetColumnVisible allows.
    return TargetsOf(m_assets->Query(), shown, {QStringLiteral("Code"), QStringLiteral("EqiName")});
}

QString TAssetImportFrm::TemplateName() const {
    return QStringLiteral("设备导入模板.xlsx");
}

QString TAssetImportFrm::ExampleValue(const QString& name) const {
    static const QHash<QString, QString> examples{{"Code", "SB0001"},
                                                  {"EqiName", "数控车床"},
                                                  {"PartNo", "CK6140"},
                                                  {"DurableYears", "10"},
                                                  {"Weight", "1500"},
                                                  {"Power", "7.5"},
                                                  {"ClassA", "机加工设备"},
                                                  {"BuyDate", "2024-03-15"},
                                                  {"Status", "在用"},
                                                  {"FixPlace", "一车间"},
                                                  {"Manufactory", "宝鸡机床厂"},
                                                  {"UseDate", "2024-04-01"},
                                                  {"Functionary", "张三"},
                                                  {"OriginalValue", "85000"}};
    if (name == u"UseDeptId") {
        // The department example is the name of the first department by code, and it is empty when
        // there are none.
        ScratchSet.Open(QStringLiteral("select top 1 Name from department order by Code"));
        return ScratchSet.DataSet().IsEmpty() ? QString()
                                              : ScratchSet.DataSet().Fields(0).AsString();
    }
    // A field without an example gets an empty string.
    return examples.value(name);
}

// A department may be given by its code or by its name.
QVariant TAssetImportFrm::Adjust(const TImportTarget& target, const QVariant& value) const {
    // Only the department column is changed, and an invalid value passes through as it is.
    if (target.Name != u"UseDeptId" || !value.isValid()) return value;
    const auto known = m_depts.constFind(value.toString());
    if (known != m_depts.cend()) return *known;
    QVariant dept = value;
    // Example: "Machining" is not a code, and departments 03 and 07 both have that name, so 03 is
    // stored. A value that matches neither a code nor a name stays unchanged, and CheckRows
    // reports it.
    if (!DeptExists(value.toString())) {
        ScratchSet.Open(
            QStringLiteral("select Code from department where Name=:Value order by Code"),
            {DBParam(QStringLiteral("Value"), value)});
        if (!ScratchSet.DataSet().IsEmpty()) dept = ScratchSet.DataSet().Fields(0).Value();
    }
    // The answer is cached under the sheet's text, so repeated cells do not query again.
    return *m_depts.insert(value.toString(), dept);
}

QStringList TAssetImportFrm::CheckRows() {
    QStringList problems;
    // Departments may have changed since the rows were converted.
    m_depts.clear();
    CheckRequired(problems);
    CheckUnique(QStringLiteral("Code"), CodeStored(), problems);
    const QString prefix = Restrictions.CodePrefix;
    CheckValues(
        QStringLiteral("Code"),
        [&prefix](const QString& code) {
            // The prefix is held by reference; the local it refers to lives until CheckRows
            // returns. An empty code is left to CheckRequired.
            return prefix.isEmpty() || code.isEmpty() || code.startsWith(prefix);
        },
        QStringLiteral("不是以 %1 开头的编码").arg(prefix), problems);
    const auto exists = Remembered(DeptExists);
    const auto allowed = Remembered(DeptAllowed);
    CheckValues(QStringLiteral("UseDeptId"), exists, QStringLiteral("不是已有的部门"), problems);
    CheckValues(
        QStringLiteral("UseDeptId"),
        [&](const QString& dept) { return dept.isEmpty() || !exists(dept) || allowed(dept); },
        QStringLiteral("不在您可以查询的部门之内"), problems);
    return problems;
}

// As the ledger's own save of a new machine: every stored field, the operator and the server's
// time as who added it when, an empty department as the operator's first.
void TAssetImportFrm::StartWrite() {
    QStringList columns;
    // Calculated fields are left out because they are not stored columns.
    for (int i = 0; i < m_assets->Query().FieldCount(); ++i)
        if (const Field& field = m_assets->Query().Fields(i); !field.Calculated())
            columns.append(field.FieldName());
    PrepareInsert(QStringLiteral("equipments"), QStringLiteral("Id"), columns);
    // The adding operator and time are set here once, before any rows are written.
    Value(ColumnAt(QStringLiteral("Addman"))) = CurrentOperator.LoginId;
    Value(ColumnAt(QStringLiteral("AddTime"))) = DB.ServerNow();
    m_deptAt = ColumnAt(QStringLiteral("UseDeptId"));
    m_firstDept = FirstAllowedDept();
    // Permissions are looked up again for each write and then cached per department in
    // CompleteRow.
    m_allowed.clear();
}

void TAssetImportFrm::CompleteRow() {
    QVariant& dept = Value(m_deptAt);
    // A blank department becomes the operator's first allowed one. If there is none, it stays
    // blank and DeptAllowed decides.
    if (dept.toString().isEmpty() && !m_firstDept.isEmpty()) dept = m_firstDept;
    auto allowed = m_allowed.constFind(dept.toString());
    if (allowed == m_allowed.cend())
        allowed = m_allowed.insert(dept.toString(), DeptAllowed(dept.toString()));
    // A department the operator may not use throws, so the row is not completed.
    if (!*allowed) throw Exception(DeptRefusal());
}
