#include "ImportersFrm.h"

#include "data/QuerySet.h"
#include "platform/Exceptions.h"

#include <QSet>

TImportersFrm::TImportersFrm(QWidget* parent) : TDataImporterFrm(parent) {}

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

void TImportersFrm::CopyRow(const DataSet& from, DataSet& to) {
    for (int i = 0; i < from.FieldCount(); ++i) {
        const Field& source = from.Fields(i);
        if (Field* target = to.FindField(source.FieldName()); target && !target->Calculated())
            target->SetValue(source.Value());
    }
}

void TImportersFrm::InsertRow(const DataSet& rows) {
    DataSet& data = Target().Query();
    data.Append();
    CopyRow(rows, data);
    CheckWritten(InsertTarget(), rows);
    if (data.Editing()) data.Post();
}

void TImportersFrm::CheckWritten(bool written, const DataSet& rows) const {
    if (!written)
        throw Exception(QStringLiteral("第%1行没有写入数据库.").arg(SheetRow(rows.RecNo() - 1)));
}
