/*
 * Holds one DataSet per record set and loads it from SQL through the set's connection. Open closes
 * the set, remembers the statement and parameters for Reopen, and loads the result. Fields added
 * with AddField before that make the set persistent, so LoadQuery keeps them instead of taking the
 * result's fields. A refused open is shown, turned into EAbort and remembered in m_failed, so that
 * Reopen runs the statement again.
 */
#include "RecordSetBase.h"

#include "jtLib.h"
#include "platform/Exceptions.h"
#include "platform/sql/QueryLoader.h"

#include <QSqlQuery>

RecordSetBase::RecordSetBase(TDatabase* db) : m_db(db) {}

RecordSetBase::~RecordSetBase() = default;

Field* RecordSetBase::AddField(FieldKind kind, const QString& name, int size, bool visible,
                               const QString& label) {
    m_persistent = true;
    return m_data.AddField(kind, name, size, visible, label);
}

int RecordSetBase::Open(const QString& sql, const TDBParameters& params) {
    m_data.Close();
    m_sql = sql;
    m_params = params;
    QSqlQuery query;
    try {
        query = Database().OpenQuery(sql, params);
    } catch (const EDatabaseError& e) {
        // This kind of error propagates unchanged: no message is shown here, and m_failed and the
        // empty list are left as they were.
        if (e.SqlText().isEmpty() && e.Why() == EDatabaseError::Reason::Failed) throw;
        ShowOpenFailure(e);
        // The caller's operation is abandoned, already explained; the window keeps an empty
        // list, and 刷新 tries the same statement again.
        if (m_persistent) m_data.CreateDataSet();
        m_failed = true;
        throw EAbort();
    }
    m_failed = false;
    LoadQuery(query, m_data, Database().Engine(), !m_persistent);
    return m_data.RecordCount();
}

void RecordSetBase::ShowOpenFailure(const EDatabaseError& e) {
    if (e.SqlText().isEmpty()) ShowInfo(e.Message());
    else
        ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + m_sql +
                 QStringLiteral("\r\n\r\n错误提示:\r\n") + e.DriverMessage());
}

void RecordSetBase::Reopen() {
    // A set never opened, or closed, has nothing to reopen, unless its last open failed.
    if (!m_data.Active() && !m_failed) return;
    m_data.DisableControls();
    try {
        Open(m_sql, m_params);
    } catch (...) {
        m_data.EnableControls();
        throw;
    }
    m_data.EnableControls();
}

QString RecordSetBase::JoinFieldValues(const Field* field, const QString& separator) {
    if (!field || !m_data.Active() || m_data.IsEmpty()) return {};
    QString joined;
    // The cursor is left past the last row; RecNo decides where separators go, so "a", "b", "c"
    // with ", " gives "a, b, c".
    for (m_data.First(); !m_data.Eof(); m_data.Next()) {
        if (m_data.RecNo() > 1) joined += separator;
        joined += field->AsString();
    }
    return joined;
}
