/*
 * Supplies the import wizard with the maintenance-item fields of one machine, an example row for
 * the template, a check run before writing, and the insert setup. Targets offers five item fields,
 * and ciAssetId is not among them. CheckRows first confirms that the machine is still present and
 * visible to the operator, then checks the required cells. StartWrite prepares the careitems
 * insert and sets ciAssetId to the machine's Id once, before Write inserts any row.
 */
#include "CareitemImportFrm.h"

#include "data/Database.h"
#include "data/RecordSet.h"
#include "equipment/AssetRestriction.h"
#include "maintenance/CareitemSet.h"
#include "platform/Exceptions.h"

#include <QHash>

TCareitemImportFrm::TCareitemImportFrm(int assetId, QWidget* parent)
    : TImportersFrm(parent), m_assetId(assetId), m_items(std::make_unique<TCareitemSet>()) {}

TCareitemImportFrm::~TCareitemImportFrm() = default;

QList<TImportTarget> TCareitemImportFrm::Targets() const {
    static const QStringList names{"ciCarename", "ciCareitem", "ciPlanhours", "ciFixedays",
                                   "ciCareworks"};
    // ciAssetId is not offered to the operator because StartWrite supplies it for every row.
    return TargetsOf(m_items->Query(), names, {QStringLiteral("ciCarename")});
}

QString TCareitemImportFrm::TemplateName() const {
    return QStringLiteral("保养点导入模板.xlsx");
}

QString TCareitemImportFrm::ExampleValue(const QString& name) const {
    static const QHash<QString, QString> examples{{"ciCarename", "一级保养"},
                                                  {"ciCareitem", "导轨润滑"},
                                                  {"ciPlanhours", "2"},
                                                  {"ciFixedays", "30"},
                                                  {"ciCareworks", "清洁导轨, 加注润滑油"}};
    // A name with no example gives an empty QString, so that column of the template's example row
    // stays blank.
    return examples.value(name);
}

// The machine may have been deleted, or moved out of the operator's sight, since it was picked.
QStringList TCareitemImportFrm::CheckRows() {
    QStringList problems;
    // The visible-assets clause is added to the query, so a machine the operator cannot see
    // returns no row, just like a deleted one.
    ScratchSet.Open(QStringLiteral("select Id from equipments where Id=:Id") +
                        VisibleAssetsClause(QStringLiteral("Id")),
                    {DBParam(QStringLiteral("Id"), m_assetId)});
    if (ScratchSet.DataSet().IsEmpty())
        problems.append(QStringLiteral("要导入保养项目的设备已不存在或不在您可以查询的范围内"));
    // The machine problem goes in before the cell problems, so it is among the first ones that
    // Write lists.
    CheckRequired(problems);
    return problems;
}

void TCareitemImportFrm::StartWrite() {
    PrepareInsert(QStringLiteral("careitems"), QStringLiteral("ciId"),
                  {"ciId", "ciAssetId", "ciCarename", "ciCareitem", "ciPlanhours", "ciFixedays",
                   "ciCareworks"});
    // This runs after PrepareInsert, whose column list includes ciAssetId. The value is set once
    // here, before any row is inserted.
    Value(ColumnAt(QStringLiteral("ciAssetId"))) = m_assetId;
}
