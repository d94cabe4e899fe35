/*
 * Imports spare parts into the parts table from sixteen catalogue fields. S1 and S2 are required,
 * and S1 must be unique, ignoring case, both within the sheet and against stored parts. The write
 * inserts PartColumns() with consecutive Ids and sets a stock minimum of 0 wherever the sheet
 * gives none.
 */
#include "PartImportFrm.h"

#include "data/Database.h"
#include "data/RecordSet.h"
#include "platform/Exceptions.h"
#include "spares/PartLabels.h"
#include "spares/PartsSet.h"

#include <QHash>

TPartImportFrm::TPartImportFrm(QWidget* parent)
    : TImportersFrm(parent), m_parts(std::make_unique<TPartsSet>()) {}

TPartImportFrm::~TPartImportFrm() = default;

QList<TImportTarget> TPartImportFrm::Targets() const {
    static const QStringList names{"S1", "S2", "S3", "S4", "S5", "S6",     "S7",     "S8",
                                   "F1", "F2", "F3", "F4", "F5", "ClassA", "Status", "MinQty"};
    return TargetsOf(m_parts->Query(), names, {QStringLiteral("S1"), QStringLiteral("S2")});
}

QString TPartImportFrm::TemplateName() const {
    return QStringLiteral("备件导入模板.xlsx");
}

QString TPartImportFrm::ExampleValue(const QString& name) const {
    static const QHash<QString, QString> examples{
        {"S1", "BJ0001"},   {"S2", "深沟球轴承"}, {"S3", "6205-2RS"}, {"S4", "哈尔滨轴承厂"},
        {"ClassA", "轴承"}, {"Status", "正常"},   {"MinQty", "10"}};
    // A field with no example gives an empty string.
    return examples.value(name);
}

QStringList TPartImportFrm::CheckRows() {
    QStringList problems;
    CheckRequired(problems);
    CheckUnique(
        QStringLiteral("S1"),
        [](const QString& code) {
            // upper() on both sides makes the lookup ignore case, matching the lower-cased
            // duplicate test within the sheet.
            ScratchSet.Open(
                QStringLiteral("select top 1 Id from parts where upper(S1)=upper(:Code)"),
                {DBParam(QStringLiteral("Code"), code)});
            return !ScratchSet.DataSet().IsEmpty();
        },
        problems);
    return problems;
}

void TPartImportFrm::StartWrite() {
    PrepareInsert(QStringLiteral("parts"), QStringLiteral("Id"), PartColumns());
    // Looked up after PrepareInsert, because ColumnAt reads the prepared insert.
    m_minQtyAt = ColumnAt(QStringLiteral("MinQty"));
}

// A part without a stock minimum has none, as the editor shows it.
void TPartImportFrm::CompleteRow() {
    if (Value(m_minQtyAt).isNull()) Value(m_minQtyAt) = 0.0;
}
