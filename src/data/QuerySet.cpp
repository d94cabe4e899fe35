#include "QuerySet.h"

#include "jtLib.h"
#include "platform/Exceptions.h"

void TQuerySet::Refresh(const Field* keyField) {
    const QString keyName = keyField ? keyField->FieldName() : QString();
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
    if (Query().Editing()) Query().Post();
}

QString TQuerySet::JoinValues(const QString& fieldName, const QString& separator) {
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
        saved = write();
        if (!saved && !isNew && !goneMessage.isEmpty()) ShowInfo(goneMessage);
    } catch (const Exception& e) {
        ShowInfo(e.Message());
    }
    if (saved) data.Post();
    else data.Cancel();
    return saved;
}

TDBParameters TQuerySet::FieldParams(std::initializer_list<std::pair<const char*, const char*>> names) const {
    TDBParameters params;
    for (const auto& [param, field] : names)
        params.append(DBParam(QString::fromLatin1(param), Query().FieldByName(QString::fromLatin1(field)).Value()));
    return params;
}

bool TQuerySet::InsertWithKey(const QString& table, Field& key, const QString& sql, const TDBParameters& params,
                              const QString& keyColumn) {
    CommitEdits();
    int rows = 0;
    const int id = Database().InsertNewKey(table, keyColumn, [&](int candidate) {
        return Database().ExecSQL(sql, TDBParameters(params) << DBParam(keyColumn, candidate));
    }, &rows);
    if (rows == 1) key.SetAsInteger(id);
    return rows == 1;
}

bool TQuerySet::ExecForKey(const QString& sql, const Field& key, TDBParameters params) {
    CommitEdits();
    return Database().ExecSQL(sql, params << DBParam(QStringLiteral("Id"), key.Value())) == 1;
}

bool TQuerySet::DeleteByKey(const QString& sql, const Field& key) {
    ::DataSet& data = Query();
    if (!data.Active() || data.IsEmpty() || data.Editing()) return false;
    if (Database().ExecSQL(sql, {DBParam(QStringLiteral("Id"), key.Value())}) != 1) return false;
    data.Delete();
    return true;
}
