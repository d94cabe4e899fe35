/*
 * Turns the operator's restrictions, held in the global Restrictions (code prefix, department SQL
 * fragment, column flags), into SQL text and yes/no answers for the rest of the program. The
 * department fragment is always appended after other condition text: after "Code like '…'" on the
 * equipments table, or after "where 1=1" on a derived table whose column is named UseDeptId. So it
 * has to be text that continues a condition. Department questions run a query set opened on the
 * spot, and NeighbourRecord reads its answer from ScratchSet.
 */
#include "AssetRestriction.h"

#include "admin/CodeRightSet.h"
#include "data/CustomWhere.h"
#include "data/QuerySet.h"
#include "data/RecordSet.h"
#include "data/jtLib.h"
#include "platform/Format.h"

namespace {

// Nothing limits the operator when there is no prefix and the department fragment is empty or only
// blanks.
bool Unrestricted() {
    return Restrictions.CodePrefix.isEmpty() && Restrictions.DeptCondition.trimmed().isEmpty();
}

// The department fragment was written for the ledger's UseDeptId column; a one-row table of
// that name lets it judge any code. Quotes in the code stay inside its literal.
QString DeptProbe(const QString& deptCode) {
    // Example: code 'D01' and fragment "and UseDeptId like 'D%'" count 1, so the department
    // passes; code 'X9' counts 0.
    return QStringLiteral("select count(*) from (select '%1' as UseDeptId) t where 1=1 ")
               .arg(EscapeQuotes(deptCode)) +
           Restrictions.DeptCondition;
}

} // namespace

// '%%' in the format becomes the literal % of the like pattern, so prefix 'P' gives "Code like
// 'P%'" followed by the fragment. An empty prefix gives "Code like '%'".
QString VisibleAssetsCondition() {
    // The prefix is typed by an administrator; a quote in it must not end the literal.
    return Format(QStringLiteral("Code like '%s%%' %s"),
                  {EscapeQuotes(Restrictions.CodePrefix), Restrictions.DeptCondition});
}

// An empty result lets callers append it without checking. Example: assetId "r.EqiId" gives " and
// r.EqiId in (select Id from equipments where Code like 'P%' …)".
QString VisibleAssetsClause(const QString& assetId) {
    if (Unrestricted()) return QString();
    return QStringLiteral(" and %1 in (select Id from equipments where %2)")
        .arg(assetId, VisibleAssetsCondition());
}

void AddVisibleAssets(TConditionText& c, const QString& assetId) {
    const QString clause = VisibleAssetsClause(assetId);
    if (clause.isEmpty()) return;
    // The clause goes through the builder's format: its own % signs must stay as they are.
    c.Add((QStringLiteral("%s") + QString(clause).replace(u'%', QStringLiteral("%%"))).toUtf8().constData());
}

// Only these three columns can be hidden; every other name answers true.
bool AssetColumnVisible(const QString& ledgerColumn) {
    if (ledgerColumn == u"PartNo") return Restrictions.PartnoVisible;
    if (ledgerColumn == u"Manufactory") return Restrictions.FactoryVisible;
    if (ledgerColumn == u"OriginalValue") return Restrictions.ValueVisible;
    return true;
}

QString HiddenAssetColumnList() {
    QStringList hidden;
    // The three columns are checked in a fixed order. With only the maker hidden the result is
    // "'Manufactory'"; with model and value hidden it is "'PartNo','OriginalValue'".
    for (const char* column : {"PartNo", "Manufactory", "OriginalValue"})
        if (!AssetColumnVisible(QString::fromLatin1(column)))
            hidden.append(u'\'' + QString::fromLatin1(column) + u'\'');
    return hidden.join(u',');
}

// Department codes are renamed UseDeptId so the fragment applies unchanged. They are sorted so
// "first" means the lowest code. The result is also empty when no department passes.
QString FirstAllowedDept() {
    if (Restrictions.DeptCondition.trimmed().isEmpty()) return QString();
    TQuerySet departments;
    departments.Open(QStringLiteral("select UseDeptId from (select Code as UseDeptId from department) t "
                                    "where 1=1 ") +
                     Restrictions.DeptCondition + QStringLiteral(" order by UseDeptId"));
    const ::DataSet& rows = departments.Query();
    return rows.IsEmpty() ? QString() : rows.Fields(0).AsString();
}

bool DeptAllowed(const QString& deptCode) {
    // Without a fragment every department passes and no query runs.
    if (Restrictions.DeptCondition.trimmed().isEmpty()) return true;
    TQuerySet probe;
    probe.Open(DeptProbe(deptCode));
    // A count query always yields one row, so Fields(0) exists even when the code fails the
    // fragment.
    return probe.Query().Fields(0).AsInteger() > 0;
}

QString DeptRefusal() {
    return QStringLiteral("使用部门不在您可以查询的部门之内, 保存后您将看不到这台设备.\r\n"
                          "请选择您可以查询的部门.");
}

bool CheckDeptAllowed(const QString& deptCode) {
    if (DeptAllowed(deptCode)) return true;
    ShowInfo(DeptRefusal());
    return false;
}

int NeighbourRecord(const DataSet& records, const Field& id, const Field& asset, const char* openSql,
                    const char* closedSql, const QString& assetColumn) {
    // With a record open, openSql searches relative to that record's id and machine. Otherwise
    // closedSql, followed by the visibility clause on assetColumn, searches the visible machines.
    // So closedSql must end where " and …" can follow.
    if (records.Active() && !records.IsEmpty())
        ScratchSet.Open(QString::fromLatin1(openSql),
                        {DBParam(QStringLiteral("Id"), id.Value()), DBParam(QStringLiteral("AssetId"), asset.Value())});
    else
        ScratchSet.Open(QString::fromLatin1(closedSql) + VisibleAssetsClause(assetColumn));
    const DataSet& result = ScratchSet.DataSet();
    // An empty result or a null first column, such as an aggregate over no rows, gives 0.
    return result.IsEmpty() || result.Fields(0).IsNull() ? 0 : result.Fields(0).AsInteger();
}
