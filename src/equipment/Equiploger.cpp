/*
 * Records changes to one machine as an equiplogs header row and equiplogsdl detail rows. Start
 * must come first: it loads the stored machine into m_stored and inserts the header, keeping its
 * key in m_logId. LogChanges then compares each named field of the stored copy with the edited
 * dataset. It writes one detail row, holding both values as text, for each field that differs.
 */
#include "Equiploger.h"

#include "AssetsSet.h"
#include "OperatorLog.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "platform/Exceptions.h"

namespace {

// An empty value is logged as '', not null, so that a search for OldValue='' finds it.
QString LoggedText(const Field& field) {
    const QString text = field.AsString();
    // A null QString becomes a non-null empty string.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

TEquiploger::TEquiploger() : m_stored(std::make_unique<TAssetsSet>()) {}

TEquiploger::~TEquiploger() = default;

void TEquiploger::Start(int equipId) {
    m_stored->OpenById(equipId);
    int rows = 0;
    // rows receives the number of rows the insert affected.
    m_logId = DB.InsertNewKey(QStringLiteral("equiplogs"), QStringLiteral("Id"), [&](int key) {
        return DB.ExecSQL(
            QStringLiteral("insert into equiplogs(Id, EquipId, Updateman, UpdateTime, ComputName, ComputIp)"
                           "values(:Id,:EquipId,:Updateman,:UpdateTime,:ComputName,:ComputIp)"),
            {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("EquipId"), equipId),
             DBParam(QStringLiteral("Updateman"), CurrentOperator.LoginId),
             DBParam(QStringLiteral("UpdateTime"), DB.ServerNow()),
             DBParam(QStringLiteral("ComputName"), ComputerName())});
    }, &rows);
    // Unless exactly one header row was inserted, this raises, so the caller does not go on to log
    // details without a header.
    if (rows != 1) throw Exception(QStringLiteral("创建日志失败, 操作已取消."));
}

void TEquiploger::LogChanges(const DataSet& edited, const QStringList& fieldNames) {
    const ::DataSet& stored = m_stored->Query();
    for (const QString& name : fieldNames) {
        const Field& before = stored.FieldByName(name);
        const Field& after = edited.FieldByName(name);
        // Values are compared as QVariant; an unchanged field writes no detail row.
        if (before.Value() != after.Value()) WriteDetail(before, after);
    }
}

bool TEquiploger::WriteDetail(const Field& stored, const Field& edited) {
    int rows = 0;
    DB.InsertNewKey(QStringLiteral("equiplogsdl"), QStringLiteral("Id"), [&](int key) {
        return DB.ExecSQL(
            QStringLiteral("insert into equiplogsdl(Id, LogId, FldName, FldLabel, OldValue, NewValue)"
                           "values(:Id,:LogId,:FldName,:FldLabel,:OldValue,:NewValue)"),
            {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("LogId"), m_logId),
             DBParam(QStringLiteral("FldName"), edited.FieldName()),
             DBParam(QStringLiteral("FldLabel"), edited.DisplayLabel()),
             DBParam(QStringLiteral("OldValue"), LoggedText(stored)),
             DBParam(QStringLiteral("NewValue"), LoggedText(edited))});
    }, &rows);
    // True when exactly one detail row was inserted.
    return rows == 1;
}
