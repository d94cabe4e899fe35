/*
 * Shared checks and write for the importers. The checks mark each offending preview cell and
 * collect a "第n行" message for it. PrepareInsert, called from StartWrite, prepares one insert and
 * fetches the first free key. InsertRow then runs once per preview row: it copies the row into the
 * parameter list, lets CompleteRow derive the rest and inserts with the next key. Parameters
 * persist across rows, so a column without a preview field keeps whatever the subclass last set.
 */
#include "ImportersFrm.h"

#include "data/Database.h"
#include "platform/Exceptions.h"
#include "platform/sql/SqlEngine.h"

#include <QSet>

TImportersFrm::TImportersFrm(QWidget* parent) : TDataImporterFrm(parent) {}

TImportersFrm::~TImportersFrm() = default;

QList<TImportTarget> TImportersFrm::TargetsOf(const DataSet& data, const QStringList& names,
                                              const QStringList& required) {
    QList<TImportTarget> targets;
    for (const QString& name : names) {
        const Field& field = data.FieldByName(name);
        targets.append(
            {name, field.DisplayLabel(), field.Kind(), field.Size(), required.contains(name)});
    }
    return targets;
}

// The match ignores case and the first one wins; -1 makes the checks below skip the field.
int TImportersFrm::TargetIndex(const QString& name) const {
    for (int i = 0; i < TargetList().size(); ++i)
        if (TargetList()[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TImportersFrm::AddProblem(int previewRow, int field, const QString& why,
                               QStringList& problems) {
    MarkCell(previewRow, field, why);
    problems.append(QStringLiteral("第%1行: %2").arg(SheetRow(previewRow)).arg(why));
}

// The target's position doubles as the preview field index, and a value of only spaces counts as
// empty.
void TImportersFrm::CheckRequired(QStringList& problems) {
    for (int field = 0; field < TargetList().size(); ++field) {
        const TImportTarget& target = TargetList()[field];
        if (!target.Required) continue;
        for (int row = 0; row < Preview().RecordCount(); ++row)
            if (Preview().ValueAt(row, field).toString().trimmed().isEmpty())
                AddProblem(row, field, QStringLiteral("%1不能为空").arg(target.Label), problems);
    }
}

void TImportersFrm::CheckUnique(const QString& name,
                                const std::function<bool(const QString&)>& exists,
                                QStringList& problems) {
    const int field = TargetIndex(name);
    if (field < 0) return;
    const QString& label = TargetList()[field].Label;
    // Keys are lower-cased and added after the test, so with "A1" then "a1" only the second row is
    // flagged as repeated. A value already flagged as repeated is not passed to exists() again.
    QSet<QString> seen;
    for (int row = 0; row < Preview().RecordCount(); ++row) {
        const QString value = Preview().ValueAt(row, field).toString().trimmed();
        if (value.isEmpty()) continue;
        if (seen.contains(value.toLower()))
            AddProblem(row, field, QStringLiteral("%1“%2”在表格中重复").arg(label, value),
                       problems);
        else if (exists(value))
            AddProblem(row, field, QStringLiteral("%1“%2”已经存在").arg(label, value), problems);
        seen.insert(value.toLower());
    }
}

void TImportersFrm::CheckValues(const QString& name,
                                const std::function<bool(const QString&)>& allowed,
                                const QString& why, QStringList& problems) {
    const int field = TargetIndex(name);
    if (field < 0) return;
    for (int row = 0; row < Preview().RecordCount(); ++row) {
        const QString value = Preview().ValueAt(row, field).toString();
        if (!allowed(value))
            AddProblem(row, field,
                       QStringLiteral("%1“%2”%3").arg(TargetList()[field].Label, value, why),
                       problems);
    }
}

void TImportersFrm::PrepareInsert(const QString& table, const QString& keyColumn,
                                  const QStringList& columns) {
    QStringList names;
    QStringList markers;
    // Column i takes preview field m_sources[i], or -1 when the preview has no field of that name.
    m_sources.clear();
    for (const QString& column : columns) {
        names.append(u'[' + column + u']');
        markers.append(u':' + column);
        const Field* source = Preview().FindField(column);
        m_sources.append(source ? source->Index() : -1);
    }
    QString sql = QStringLiteral("insert into %1(%2)values(%3)")
                      .arg(table, names.join(u','), markers.join(u','));
    // A server lets another workstation's row take a key meanwhile; InsertWithNextKey then
    // passes over it. A SQLite file's write lock keeps the keys free.
    if (DB.Engine().Flavor() == SqlFlavor::PostgreSQL)
        sql += QStringLiteral(" on conflict (%1) do nothing").arg(keyColumn);
    // On PostgreSQL a taken key makes Exec report 0 rows rather than fail, which is the cue for
    // InsertWithNextKey to fetch a fresh key.
    m_insert = std::make_unique<TPreparedSql>(DB.Prepare(sql));
    m_values = QVariantList(columns.size());
    m_table = table;
    m_keyColumn = keyColumn;
    m_keyAt = ColumnAt(keyColumn);
    // Fetched once; the rows then take consecutive keys from it in sheet order.
    m_nextKey = DB.NextKey(table, keyColumn);
}

int TImportersFrm::ColumnAt(const QString& column) const {
    return m_insert ? m_insert->IndexOf(column) : -1;
}

void TImportersFrm::InsertRow(const DataSet& rows) {
    for (int i = 0; i < m_sources.size(); ++i)
        if (m_sources[i] >= 0) m_values[i] = rows.Fields(m_sources[i]).Value();
    CompleteRow();
    // RecNo() minus one is the preview row index that SheetRow takes.
    if (!InsertWithNextKey())
        throw Exception(QStringLiteral("第%1行没有写入数据库.").arg(SheetRow(rows.RecNo() - 1)));
}

// Up to ten tries. If key 41 was taken meanwhile, Exec returns 0, NextKey is asked again and the
// row is retried with the key it gives. A success moves the key on by one for the next row.
bool TImportersFrm::InsertWithNextKey() {
    constexpr int kAttempts = 10;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        m_values[m_keyAt] = m_nextKey;
        if (m_insert->Exec(m_values) == 1) {
            ++m_nextKey;
            return true;
        }
        m_nextKey = DB.NextKey(m_table, m_keyColumn);
    }
    return false;
}
