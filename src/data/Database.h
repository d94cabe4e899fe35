#pragma once

#include "platform/Exceptions.h"
#include "platform/sql/SqlRewriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class Field;
class QSqlError;
class SqlEngine;
class TDatabase;
class TRecordSet;

using EDatabaseErrorReason = EDatabaseError::Reason;

struct TDBParameter {
    QString Name;
    QVariant Value;  // an invalid QVariant is null
    // The row's field the value was read from, for updates that check what they overwrite.
    const Field* Source = nullptr;
};

// A blob parameter; the bytes are shared, not copied.
struct TxDBParameter {
    QString Name;
    QByteArray Stream;
};

using TDBParameters = QList<TDBParameter>;
using TxDBParameters = QList<TxDBParameter>;

TDBParameter DBParam(const QString& name, const QVariant& value);
TxDBParameter xDBParam(const QString& name, const QByteArray& stream);

// One statement prepared once and run row after row with values given by position, for writes
// that repeat it many times (an import). Runs wait and fail as TDatabase::ExecSQL does.
class TPreparedSql {
public:
    // The statement's parameter names, in the order Exec takes their values.
    const QStringList& Parameters() const { return m_adapted.parameters; }
    // The position of a parameter in Parameters(), case-insensitively; -1 when absent.
    int IndexOf(const QString& name) const;
    // Runs the statement; values holds one value per parameter. Returns the rows affected.
    int Exec(const QVariantList& values);

private:
    friend class TDatabase;
    TPreparedSql(TDatabase& db, const QString& sql, AdaptedSql adapted);
    int ExecOnce(const QVariantList& values);

    TDatabase& m_db;
    QString m_sql;
    AdaptedSql m_adapted;
    QSqlQuery m_query;
    // The connection the query was prepared on; a reconnect prepares it again.
    int m_connection = -1;
};

// The one connection of the process. SQL is written once in the program's dialect and adapted
// by the engine the connection string's Provider selects ("SQLite" or "PostgreSQL").
class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Connects, telling the user why when it fails.
    bool Connect(const QString& connectionString);
    bool Connected() const;
    void SetConnected(bool connected);
    const QString& ConnectionString() const { return m_connectionString; }

    int ExecSQL(const QString& sql, const TDBParameters& params = {},
                const TxDBParameters& blobs = {});
    void Execute(const QString& sql, const TDBParameters& params = {},
                 const TxDBParameters& blobs = {});
    TPreparedSql Prepare(const QString& sql);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }
    // How long in all a statement waits for a SQLite file another workstation is writing.
    void SetBusyWait(int milliseconds) { m_busyWaitMs = milliseconds; }

    QString GetProvider() const;
    QString GetDataSource() const;
    bool IsSqlServer() const;
    QString DateLiteral(const QDateTime& value) const;
    QString DateLiteral(const QDate& value) const;
    QDateTime ServerNow();

    // max(keyColumn) + 1 of the table, read through ScratchSet; 1 for an empty table.
    int NextKey(const QString& table, const QString& keyColumn);
    // Runs insert(key) with a freshly allocated key. When another workstation took that key
    // between the read and the insert, the key is allocated again and the insert retried.
    // Returns the key used; the rows insert() reported go to rows.
    int InsertNewKey(const QString& table, const QString& keyColumn,
                     const std::function<int(int key)>& insert, int* rows = nullptr);

    // Runs a select and hands the executed, forward-only query to the caller (record sets).
    QSqlQuery OpenQuery(const QString& sql, const TDBParameters& params);
    const SqlEngine& Engine() const;
    QSqlDatabase& Connection() { return m_db; }

private:
    friend class TPreparedSql;
    // Runs a statement; a busy SQLite file is waited for a bounded time, and a read that
    // finds the server connection gone reconnects and runs once more.
    QSqlQuery Run(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs,
                  bool isRead = false);
    QSqlQuery RunOnce(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs);
    QSqlQuery Retrying(const std::function<QSqlQuery()>& once, bool isRead);
    [[noreturn]] void FailQuery(const QSqlQuery& query, const QString& sql) const;
    EDatabaseErrorReason Classify(const QSqlError& error) const;
    bool OpenConnection(QString* error);
    void ConnectionLost();
    void RollbackSqlite();
    [[noreturn]] void Fail(const QSqlError& error, const QString& sql);
    const AdaptedSql& Adapted(const QString& sql);
    void EnsureConnected();
    void Savepoint(const char* command);

    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<SqlEngine> m_engine;
    QString m_connectionString;
    bool m_inTransaction = false;
    // Counts the connections opened, so that prepared statements know theirs.
    int m_connectionCount = 0;
    int m_busyWaitMs = 15000;
    QHash<QString, AdaptedSql> m_adapted;
};

// Begins a transaction and rolls it back unless Commit was reached, so no path out of a
// group of statements can leave it open.
class TransactionGuard {
public:
    explicit TransactionGuard(TDatabase& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void Commit();

private:
    TDatabase& m_db;
    bool m_done = false;
};

extern TDatabase& DB;
extern TRecordSet& ScratchSet;
