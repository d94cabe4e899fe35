/*
 * Keeps a query's rows as an editable in-memory copy and writes edits back to the database for
 * several workstations at once. SaveRow puts the row into append or edit state, has the caller
 * copy the editor's values in and write them, then posts or cancels the row. The write usually
 * goes through InsertWithKey, or through ExecForKey and UpdateRow. UpdateRow takes the update
 * statement apart, compares each assigned column with what this row read, re-reads the database
 * row inside a transaction, and writes only the changed columns when nobody else changed them.
 */
#include "QuerySet.h"

#include "jtLib.h"
#include "platform/Exceptions.h"
#include "platform/sql/QueryLoader.h"
#include "platform/sql/SqlEngine.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace {

const QString kRowChangedMessage = QStringLiteral(
    "此记录已被其他用户修改,您的修改没有保存.\r\n已重新读取该记录,请查看后再修改.");

// Returns false for any text not of the form "update T set ... where ...". It also returns false
// when the set list holds "(" or a quote, since splitting it on commas would then cut a function
// call or a string literal apart. The greedy "(.*)\s+where" makes the last " where " end the set
// list. For example, "update t set A=:A, [B] = :B where Id=:Id" gives table t, where "Id=:Id" and
// two assignments (A, A) and (B, B).
bool ParseUpdate(const QString& sql, ParsedUpdate& parsed) {
    static const QRegularExpression shape(
        QStringLiteral("^\\s*update\\s+(\\S+)\\s+set\\s+(.*)\\s+where\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression item(QStringLiteral("^\\s*\\[?(\\w+)\\]?\\s*=\\s*:(\\w+)\\s*$"));
    const auto match = shape.match(sql);
    if (!match.hasMatch()) return false;
    const QString list = match.captured(2);
    if (list.contains(u'(') || list.contains(u'\'')) return false;
    parsed.table = match.captured(1);
    parsed.where = match.captured(3);
    for (const QString& text : list.split(u',')) {
        const auto m = item.match(text);
        // An item not of the form Column=:Param is kept with empty column and param, so UpdateRow
        // writes it as written and never checks it.
        parsed.assignments.append({text.trimmed(), m.hasMatch() ? m.captured(1) : QString(),
                                   m.hasMatch() ? m.captured(2) : QString()});
    }
    return true;
}

// The parameters a statement text names, in the order given.
TDBParameters Named(const TDBParameters& params, const QString& text) {
    // Names are matched case-insensitively. The result keeps the order of params, not of the text,
    // and drops every parameter the text does not mention, so one list serves the update and the
    // select that checks it.
    static const QRegularExpression marker(QStringLiteral(":(\\w+)"));
    QSet<QString> names;
    for (const auto& m : marker.globalMatch(text)) names.insert(m.captured(1).toLower());
    TDBParameters named;
    for (const TDBParameter& p : params)
        if (names.contains(p.Name.toLower())) named.append(p);
    return named;
}

// The pointer is into params and stays valid only while that list lives.
const TDBParameter* ParamNamed(const TDBParameters& params, const QString& name) {
    for (const TDBParameter& p : params)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

} // namespace

void TQuerySet::Refresh(const Field* keyField) {
    const QString keyName = keyField ? keyField->FieldName() : QString();
    // The key value is read before Reopen, which reloads the rows and moves the cursor. When
    // Reopen throws (EAbort after a refused open), no Locate is attempted.
    const QVariant keyValue = keyField && Query().Active() ? keyField->Value() : QVariant();
    Reopen();
    if (!keyName.isEmpty() && Query().Active()) Query().Locate(keyName, keyValue);
}

void TQuerySet::CommitEdits() {
    if (Query().Editing()) Query().UpdateRecord();
}

void TQuerySet::CancelEdits() {
    if (Query().Editing()) Query().Cancel();
}

void TQuerySet::PostEdits() {
    CommitEdits();
    // CommitEdits runs first, so Post only happens when the row is still in edit state afterwards.
    if (Query().Editing()) Query().Post();
}

QString TQuerySet::JoinValues(const QString& fieldName, const QString& separator) {
    // A name that FindField does not find gives a null field, and JoinFieldValues returns an empty
    // string for it.
    return JoinFieldValues(Query().FindField(fieldName), separator);
}

void TQuerySet::GetFieldLabels(QStringList& labels, bool visibleOnly, bool labelsOnly,
                               QStringList* names) const {
    labels.clear();
    if (names) names->clear();
    for (int i = 0; i < Query().FieldCount(); ++i) {
        const Field& f = Query().Fields(i);
        if (visibleOnly && !f.Visible()) continue;
        labels.append(f.DisplayLabel());
        // With labelsOnly, names stays empty even when given, because it was cleared above.
        if (!labelsOnly && names) names->append(f.FieldName());
    }
}

double TQuerySet::SumOf(const Field& field) {
    ::DataSet& data = Query();
    if (!data.Active()) return 0;
    data.CheckBrowseMode();
    double sum = 0;
    for (int row = 0; row < data.RecordCount(); ++row)
        sum += data.ValueAt(row, field.Index()).toDouble();
    return sum;
}

bool TQuerySet::SaveRow(bool isNew, const std::function<void()>& fill, const std::function<bool()>& write,
                        const QString& goneMessage) {
    ::DataSet& data = Query();
    if (!data.Active()) data.CreateDataSet();
    if (isNew) data.Append();
    else data.Edit();
    fill();
    bool saved = false;
    try {
        // An Exception thrown by write is shown, and saved stays false, so the row is cancelled as
        // for a refused write. goneMessage is shown only for an edit whose write returned false
        // without throwing.
        saved = write();
        if (!saved && !isNew && !goneMessage.isEmpty()) ShowInfo(goneMessage);
    } catch (const Exception& e) {
        ShowError(e);
    }
    if (saved) data.Post();
    else data.Cancel();
    return saved;
}

TDBParameters TQuerySet::FieldParams(std::initializer_list<std::pair<const char*, const char*>> names) const {
    TDBParameters params;
    for (const auto& [param, field] : names) {
        const Field& source = Query().FieldByName(QString::fromLatin1(field));
        // Each parameter keeps a pointer to its source field; UpdateRow uses it to find the value
        // this row read for the column.
        params.append({QString::fromLatin1(param), source.Value(), &source});
    }
    return params;
}

bool TQuerySet::InsertWithKey(const QString& table, Field& key, const QString& sql, const TDBParameters& params,
                              const QString& keyColumn) {
    CommitEdits();
    int rows = 0;
    // InsertNewKey hands candidate keys to this callback. Each attempt copies params and adds the
    // key under keyColumn, and rows receives what the statement reported.
    const int id = Database().InsertNewKey(table, keyColumn, [&](int candidate) {
        return Database().ExecSQL(sql, TDBParameters(params) << DBParam(keyColumn, candidate));
    }, &rows);
    if (rows == 1) key.SetAsInteger(id);
    return rows == 1;
}

bool TQuerySet::ExecForKey(const QString& sql, const Field& key, TDBParameters params) {
    CommitEdits();
    // The key parameter is always named Id here, whatever the table's key column is called.
    return UpdateRow(sql, params << DBParam(QStringLiteral("Id"), key.Value())) == 1;
}

int TQuerySet::UpdateRow(const QString& sql, const TDBParameters& params) {
    ParsedUpdate parsed;
    // Outside edit state, or for a statement ParseUpdate refuses, the statement runs unchanged
    // with no conflict check.
    if (Query().State() != DataSetState::Edit || !ParseUpdate(sql, parsed))
        return Database().ExecSQL(sql, params);
    const qint64 row = Query().GetBookmark();
    QList<CheckedColumn> checked;
    QStringList written;
    for (const ParsedUpdate::Assignment& a : parsed.assignments) {
        const TDBParameter* p = a.param.isEmpty() ? nullptr : ParamNamed(params, a.param);
        if (!p || !p->Source) {
            written.append(a.text);
            continue;
        }
        // A trace: the row read Unit "kg" and the user typed "g", so Unit is checked and written.
        // Had the user left it "kg", it would still be read back but neither compared nor written.
        const QVariant read = Query().StoredValue(row, p->Source->Index());
        const bool changed = !SameStored(read, p->Value);
        checked.append({a.column, p->Source, read, changed});
        if (changed) written.append(a.text);
    }
    std::optional<TransactionGuard> guard;
    // The guard opens a transaction only when none is running; inside a caller's transaction, that
    // caller commits.
    if (!Database().InTransaction()) guard.emplace(Database());
    ::DataSet current;
    // No row, or more than one, matched the where clause, so 0 rows are reported. The guard then
    // leaves scope without Commit.
    if (!ReadCurrent(parsed, checked, params, current)) return 0;
    for (int i = 0; i < checked.size(); ++i) {
        // Only changed columns are compared. In the trace, a database still holding "kg" lets the
        // update run; one holding "box" ends the transaction, puts "box" into the row and throws.
        if (checked[i].changed && !SameStored(current.Fields(i).Value(), checked[i].read)) {
            guard.reset();
            ReloadRow(checked, current);
            throw EDatabaseError(kRowChangedMessage, EDatabaseError::Reason::RowChanged);
        }
    }
    // With no column changed and every item checked, nothing is executed. ReadCurrent has already
    // confirmed that the row exists, so 1 is reported.
    int rows = 1;
    if (!written.isEmpty()) {
        const QString update = QStringLiteral("update %1 set %2 where %3")
                                   .arg(parsed.table, written.join(QStringLiteral(", ")), parsed.where);
        rows = Database().ExecSQL(update, Named(params, update));
    }
    if (guard) guard->Commit();
    return rows;
}

// Compared as the engine stores them: a time kept to the millisecond in memory is the same
// as the whole second a SQLite file holds.
bool TQuerySet::SameStored(const QVariant& a, const QVariant& b) const {
    const SqlEngine& engine = Database().Engine();
    return engine.BindValue(a) == engine.BindValue(b);
}

bool TQuerySet::ReadCurrent(const ParsedUpdate& parsed, const QList<CheckedColumn>& columns,
                            const TDBParameters& params, ::DataSet& current) {
    QStringList names;
    for (const CheckedColumn& c : columns) {
        names.append(u'[' + c.column + u']');
        // current gets one field per checked column, with the source's kind and size, so its field
        // i lines up with checked[i].
        current.AddField(c.source->Kind(), c.column, c.source->Size());
    }
    // With no checked column, the select only proves that the row exists.
    if (names.isEmpty()) names.append(QStringLiteral("1 as Found"));
    QString select = QStringLiteral("select %1 from %2 where %3").arg(names.join(u','), parsed.table, parsed.where);
    // Holds the row until the update; SQLite's write transaction already holds the file.
    if (Database().IsSqlServer()) select += QStringLiteral(" for update");
    QSqlQuery query = Database().OpenQuery(select, Named(params, select));
    if (columns.isEmpty()) return query.next();
    LoadQuery(query, current, Database().Engine(), false);
    current.First();
    // Only exactly one matching row counts: zero means the row was deleted, and several mean the
    // where clause does not pick a single row.
    return current.RecordCount() == 1;
}

void TQuerySet::ReloadRow(const QList<CheckedColumn>& columns, ::DataSet& current) {
    ::DataSet& data = Query();
    // Cancel drops everything the user typed. Only the checked columns are then replaced with the
    // database's values, and the row is posted in memory only.
    data.Cancel();
    data.Edit();
    for (int i = 0; i < columns.size(); ++i)
        data.Fields(columns[i].source->Index()).SetValue(current.Fields(i).Value());
    data.Post();
}

bool TQuerySet::DeleteByKey(const QString& sql, const Field& key) {
    ::DataSet& data = Query();
    // Nothing is deleted while the row is being edited, or from an empty or closed set.
    if (!data.Active() || data.IsEmpty() || data.Editing()) return false;
    if (Database().ExecSQL(sql, {DBParam(QStringLiteral("Id"), key.Value())}) != 1) return false;
    // The row leaves memory only when the statement deleted exactly one row.
    data.Delete();
    return true;
}
