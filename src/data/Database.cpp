/*
 * Runs all SQL of the process over one Qt connection, adapting each statement to the engine its
 * connection string names. Run hands RunOnce to the Retrying loop. RunOnce connects if needed,
 * adapts and caches the text, matches named values to the statement's markers, then executes
 * literal text or prepares and binds. Classify gives each failure a reason, which Retrying uses to
 * wait out a busy SQLite file or to reconnect once for a read. BeginTrans sets m_inTransaction;
 * commit, rollback and a lost connection clear it. It governs reconnecting and savepoints, and
 * TPreparedSql and TransactionGuard work through the same members.
 */
#include "Database.h"

#include "RecordSet.h"
#include "jtLib.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/sql/SqlEngine.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString NewConnectionName() {
    // A process-wide atomic counter, so every TDatabase gets its own Qt connection name: lanyue-0,
    // lanyue-1 and so on.
    static QAtomicInt counter;
    return QStringLiteral("lanyue-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The value of a connection-string key, read the way the system always has: from just after
// "Key=" up to the next ";", empty when no ";" follows.
QString KeyValue(const QString& connectionString, const QString& key) {
    // For "Provider=SQLite;Data Source=x;" and key Provider, at is 0, mid(9) skips "Provider=",
    // and the text up to the first ";" gives "SQLite". The search is case-sensitive and takes the
    // first occurrence.
    const qsizetype at = connectionString.indexOf(key);
    const QString rest = connectionString.mid(at < 0 ? key.size() : at + key.size() + 1);
    const qsizetype end = rest.indexOf(u';');
    return end < 0 ? QString() : rest.left(end);
}

// Every parameter given must occur in the statement; a marker left without a value is null,
// as the statements that leave [Note] unassigned expect. Names compare case-insensitively.
QVariantList BindValues(const QStringList& markers, const TDBParameters& params,
                        const TxDBParameters& blobs, const QString& sql) {
    // One entry per lower-cased name, so a marker that occurs twice in the statement gets the same
    // value at both positions.
    QHash<QString, QVariant> byName;
    byName.reserve(markers.size());
    for (const QString& marker : markers) byName.insert(marker.toLower(), QVariant());
    const auto assign = [&](const QString& name, const QVariant& value) {
        const auto slot = byName.find(name.toLower());
        if (slot == byName.end())
            throw EDatabaseError(Format("参数 '%s' 在语句中不存在\r\n%s", {name, sql}));
        *slot = value;
    };
    for (const TDBParameter& p : params) assign(p.Name, p.Value);
    for (const TxDBParameter& p : blobs)
        assign(p.Name, p.Stream.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(p.Stream));
    QVariantList values;
    values.reserve(markers.size());
    // For markers [Id, Note] and params [id=5], values is [5, null]; a parameter named X would
    // have thrown above.
    for (const QString& marker : markers) values.append(byName.value(marker.toLower()));
    return values;
}

const QString kBusyMessage = QStringLiteral(
    "数据库正忙:其他工作站正在写入数据,等待后仍未完成.\r\n请稍后再试一次,窗口中输入的内容没有丢失.");
const QString kConnectionLostMessage = QStringLiteral(
    "与数据库服务器的连接已中断(服务器可能已重新启动或网络断开).\r\n"
    "刚才的操作没有完成,下一次操作时程序会重新连接,请稍后重试.");

bool LooksDisconnected(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    // SQLSTATE class 08 covers connection exceptions, and 57P01 to 57P03 cover a server shutting
    // down or not yet accepting connections.
    if (code.startsWith(u"08") || code == u"57P01" || code == u"57P02" || code == u"57P03") return true;
    // When no code says so, these phrases in the server or driver text mark a lost connection.
    const QString text = error.databaseText() + u' ' + error.driverText();
    for (const char* sign : {"terminating connection", "server closed the connection", "no connection to the server",
                             "connection to server", "could not send data to server", "could not receive data"})
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

TDBParameter DBParam(const QString& name, const QVariant& value) {
    return {name, value};
}

TxDBParameter xDBParam(const QString& name, const QByteArray& stream) {
    return {name, stream};
}

TDatabase::TDatabase() : m_connectionName(NewConnectionName()) {}

TDatabase::~TDatabase() {
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool TDatabase::Connect(const QString& connectionString) {
    // Closes any open connection first; Connected() is then false, so SetConnected does not call
    // back into Connect.
    SetConnected(false);
    m_connectionString = connectionString;
    QString error;
    if (OpenConnection(&error)) return true;
    ShowInfo(Format("连接时失败,提示如下:\r\n%s", {error}));
    return false;
}

bool TDatabase::OpenConnection(QString* error) {
    // The engine is chosen anew from the Provider key, so a different connection string can switch
    // between SQLite and PostgreSQL.
    m_engine = SqlEngine::ForProvider(GetProvider());
    // Each open raises the count, so TPreparedSql prepares its query again on the new connection.
    ++m_connectionCount;
    // Cached adaptations belong to the previous engine, and any transaction died with the old
    // connection.
    m_adapted.clear();
    m_inTransaction = false;
    if (m_db.isValid()) {
        // The handle is released before removeDatabase, which Qt needs before it drops the name.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_db = QSqlDatabase::addDatabase(m_engine->DriverName(), m_connectionName);
    if (!m_db.isValid()) {
        *error = m_db.lastError().text();
        return false;
    }
    return m_engine->Open(m_db, m_connectionString, error);
}

void TDatabase::ConnectionLost() {
    m_db.close();
    m_inTransaction = false;
}

bool TDatabase::Connected() const {
    return m_db.isValid() && m_db.isOpen();
}

void TDatabase::SetConnected(bool connected) {
    if (connected == Connected()) return;
    if (connected) {
        Connect(m_connectionString);
        return;
    }
    m_db.close();
    m_inTransaction = false;
}

void TDatabase::EnsureConnected() {
    // Connect has already told the user why it failed.
    if (!Connected() && !Connect(m_connectionString)) throw EAbort();
}

const SqlEngine& TDatabase::Engine() const {
    if (!m_engine) throw EDatabaseError(QStringLiteral("数据库还没有连接"));
    return *m_engine;
}

QSqlQuery TDatabase::Run(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs,
                         bool isRead) {
    return Retrying([&] { return RunOnce(sql, params, blobs); }, isRead);
}

QSqlQuery TDatabase::Retrying(const std::function<QSqlQuery()>& once, bool isRead) {
    QElapsedTimer waited;
    waited.start();
    for (bool reconnected = false;;) {
        try {
            // A busy SQLite file is retried until m_busyWaitMs in all has passed; with 15000 and a
            // busy timeout of five seconds per try, that is about three tries.
            return once();
        } catch (const EDatabaseError& e) {
            if (e.Why() == EDatabaseErrorReason::Busy) {
                // Each try has already waited the connection's busy timeout.
                if (waited.elapsed() < m_busyWaitMs) continue;
                throw EDatabaseError(kBusyMessage, EDatabaseErrorReason::Busy);
            }
            if (e.Why() != EDatabaseErrorReason::ConnectionLost) throw;
            const bool inTransaction = m_inTransaction;
            ConnectionLost();
            QString error;
            // Only a read outside a transaction is rerun, and only once; a transaction cannot be
            // resumed on a new connection, so anything else throws the lost-connection message.
            if (isRead && !inTransaction && !reconnected && OpenConnection(&error)) {
                reconnected = true;
                continue;
            }
            throw EDatabaseError(kConnectionLostMessage, EDatabaseErrorReason::ConnectionLost);
        }
    }
}

QSqlQuery TDatabase::RunOnce(const QString& sql, const TDBParameters& params, const TxDBParameters& blobs) {
    EnsureConnected();
    const AdaptedSql adapted = Adapted(sql);
    const QVariantList values = BindValues(adapted.parameters, params, blobs, sql);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Numeric columns come back as double rather than as exact decimal strings.
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ok;
    // With no values the adapted text runs as it is; otherwise an empty result from WithLiterals
    // means prepare and bind.
    const QString literal = values.isEmpty() ? adapted.text
                                             : m_engine->WithLiterals(adapted, values, *m_db.driver());
    if (!literal.isEmpty()) {
        ok = query.exec(literal);
    } else {
        ok = query.prepare(adapted.text);
        for (const QVariant& v : values) query.addBindValue(m_engine->BindValue(v));
        ok = ok && query.exec();
    }
    if (!ok) FailQuery(query, sql);
    return query;
}

void TDatabase::FailQuery(const QSqlQuery& query, const QString& sql) const {
    const QSqlError error = query.lastError();
    // Prefers the server's own message and falls back to Qt's combined text when the server gave
    // none.
    const QString message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw EDatabaseError(message, sql, Classify(error));
}

EDatabaseErrorReason TDatabase::Classify(const QSqlError& error) const {
    // Duplicate keys are checked first for either engine; InsertNewKey relies on this reason.
    if (m_engine->IsDuplicateKey(error)) return EDatabaseErrorReason::DuplicateKey;
    if (m_engine->Flavor() == SqlFlavor::SQLite) {
        // SQLITE_BUSY and SQLITE_LOCKED with their extended codes.
        const int code = error.nativeErrorCode().toInt() & 0xff;
        return code == 5 || code == 6 ? EDatabaseErrorReason::Busy : EDatabaseErrorReason::Failed;
    }
    // Only a server connection can be lost; a connection Qt already reports closed also counts.
    if (LooksDisconnected(error) || !m_db.isOpen()) return EDatabaseErrorReason::ConnectionLost;
    return EDatabaseErrorReason::Failed;
}

// Record sets send the same few hundred statements over and over; each is adapted once.
const AdaptedSql& TDatabase::Adapted(const QString& sql) {
    auto it = m_adapted.constFind(sql);
    if (it != m_adapted.cend()) return *it;
    // Reaching 1024 entries clears the whole cache. The returned reference is only good until the
    // next insert, so callers copy it.
    if (m_adapted.size() >= 1024) m_adapted.clear();
    return *m_adapted.insert(sql, m_engine->Adapt(sql));
}

int TDatabase::ExecSQL(const QString& sql, const TDBParameters& params,
                       const TxDBParameters& blobs) {
    return Run(sql, params, blobs).numRowsAffected();
}

void TDatabase::Execute(const QString& sql, const TDBParameters& params,
                        const TxDBParameters& blobs) {
    Run(sql, params, blobs);
}

QSqlQuery TDatabase::OpenQuery(const QString& sql, const TDBParameters& params) {
    return Run(sql, params, {}, true);
}

TPreparedSql TDatabase::Prepare(const QString& sql) {
    EnsureConnected();
    // The adaptation is copied into the prepared statement, so later clearing of the cache cannot
    // affect it.
    return TPreparedSql(*this, sql, Adapted(sql));
}

void TDatabase::BeginTrans() {
    EnsureConnected();
    if (m_engine->Flavor() == SqlFlavor::SQLite) {
        // A deferred transaction that reads and then writes fails at once, without waiting,
        // when another workstation writes meanwhile; taking the write lock first waits.
        Run(QStringLiteral("BEGIN IMMEDIATE"), {}, {});
    } else if (!m_db.transaction()) {
        // Fail closes the connection and uses the lost-connection message when the server is gone.
        Fail(m_db.lastError(), QStringLiteral("BEGIN"));
    }
    // Set only after the begin succeeded, so a failed begin leaves no transaction recorded.
    m_inTransaction = true;
}

void TDatabase::CommitTrans() {
    if (m_engine->Flavor() == SqlFlavor::SQLite) {
        // A commit that stays busy leaves the transaction open; it is rolled back so that
        // the next statement does not run inside it.
        try {
            Run(QStringLiteral("COMMIT"), {}, {});
        } catch (const EDatabaseError&) {
            // m_inTransaction is still true here, so RollbackTrans really sends ROLLBACK before
            // the error continues.
            RollbackTrans();
            throw;
        }
        m_inTransaction = false;
        return;
    }
    // Cleared before the commit, so whether the commit succeeds or throws, no transaction stays
    // recorded and a later RollbackTrans does nothing.
    m_inTransaction = false;
    if (!m_db.commit()) Fail(m_db.lastError(), QStringLiteral("COMMIT"));
}

void TDatabase::Fail(const QSqlError& error, const QString& sql) {
    const EDatabaseErrorReason reason = Classify(error);
    if (reason != EDatabaseErrorReason::ConnectionLost) throw EDatabaseError(error.text(), sql, reason);
    ConnectionLost();
    throw EDatabaseError(kConnectionLostMessage, reason);
}

void TDatabase::RollbackTrans() {
    // Cleared first, so the state is reset even when the rollback throws; with no connection or no
    // open transaction it returns quietly.
    const bool open = m_inTransaction;
    m_inTransaction = false;
    if (!Connected() || !open) return;
    if (m_engine->Flavor() == SqlFlavor::SQLite) RollbackSqlite();
    else if (!m_db.rollback())
        throw EDatabaseError(m_db.lastError().text(), QStringLiteral("ROLLBACK"), false);
}

QString TDatabase::GetProvider() const {
    return KeyValue(m_connectionString, QStringLiteral("Provider"));
}

QString TDatabase::GetDataSource() const {
    return KeyValue(m_connectionString, QStringLiteral("Data Source"));
}

bool TDatabase::IsSqlServer() const {
    return GetProvider() != u"SQLite";
}

QString TDatabase::DateLiteral(const QDate& value) const {
    const QString text = value.toString(u"yyyy-MM-dd");
    // The same yyyy-MM-dd text, wrapped in single quotes for a server and in # for SQLite.
    return IsSqlServer() ? u'\'' + text + u'\'' : u'#' + text + u'#';
}

QString TDatabase::DateLiteral(const QDateTime& value) const {
    return DateLiteral(value.date());
}

QDateTime TDatabase::ServerNow() {
    TRecordSet set;
    // Uses a record set of its own, so it leaves ScratchSet untouched.
    set.Open(IsSqlServer() ? QStringLiteral("select GetDate()") : QStringLiteral("select now"));
    return set.DataSet().Fields(0).AsDateTime();
}

int TDatabase::NextKey(const QString& table, const QString& keyColumn) {
    ScratchSet.Open(Format("select max(%s) from %s", {keyColumn, table}));
    // With a largest key of 41 this gives 42.
    return ScratchSet.DataSet().Fields(0).AsInteger() + 1;
}

void TDatabase::Savepoint(const char* command) {
    // Outside a transaction each statement stands alone, so no savepoint is needed and none is
    // sent.
    if (m_inTransaction) Run(QString::fromLatin1(command), {}, {});
}

int TDatabase::InsertNewKey(const QString& table, const QString& keyColumn,
                            const std::function<int(int)>& insert, int* rows) {
    // Inside a transaction a failed statement would poison it on the server; a savepoint
    // lets the retry continue it.
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        const int key = NextKey(table, keyColumn);
        Savepoint("SAVEPOINT lanyue_new_key");
        try {
            const int affected = insert(key);
            Savepoint("RELEASE SAVEPOINT lanyue_new_key");
            if (rows) *rows = affected;
            return key;
        } catch (const EDatabaseError& e) {
            // Only a duplicate key is retried, and at most ten attempts are made; the tenth
            // duplicate reaches the caller.
            if (!e.DuplicateKey() || attempt == kAttempts) throw;
            Savepoint("ROLLBACK TO SAVEPOINT lanyue_new_key");
        }
    }
}

void TDatabase::RollbackSqlite() {
    try {
        // Calls RunOnce directly, so a rollback is neither retried on busy nor rerun after
        // reconnecting.
        RunOnce(QStringLiteral("ROLLBACK"), {}, {});
    } catch (const EDatabaseError& e) {
        // SQLite has already rolled back after some errors (a full disk, for one).
        if (!e.DriverMessage().contains(u"no transaction is active")) throw;
    }
}

TPreparedSql::TPreparedSql(TDatabase& db, const QString& sql, AdaptedSql adapted)
    : m_db(db), m_sql(sql), m_adapted(std::move(adapted)) {}

int TPreparedSql::IndexOf(const QString& name) const {
    for (int i = 0; i < m_adapted.parameters.size(); ++i)
        if (m_adapted.parameters[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TPreparedSql::Exec(const QVariantList& values) {
    // Checked before any run, since binding is by position and a short list would shift every
    // value.
    if (values.size() != m_adapted.parameters.size())
        throw EDatabaseError(Format("语句需要 %d 个参数值, 给出了 %d 个\r\n%s",
                                    {int(m_adapted.parameters.size()), int(values.size()), m_sql}));
    int rows = 0;
    // Passing isRead false means a lost connection is never rerun, while a busy file is still
    // waited for; the empty query only satisfies Retrying's signature.
    m_db.Retrying([&] {
        rows = ExecOnce(values);
        return QSqlQuery();
    }, false);
    return rows;
}

int TPreparedSql::ExecOnce(const QVariantList& values) {
    m_db.EnsureConnected();
    const SqlEngine& engine = *m_db.m_engine;
    // When the engine gives literal text, a fresh query runs it and m_query is left untouched.
    const QString literal = engine.WithLiterals(m_adapted, values, *m_db.m_db.driver());
    if (!literal.isEmpty()) {
        QSqlQuery query(m_db.m_db);
        query.setForwardOnly(true);
        if (!query.exec(literal)) m_db.FailQuery(query, m_sql);
        return query.numRowsAffected();
    }
    // Prepared once per connection; after a reconnect the count differs and the statement is
    // prepared again.
    if (m_connection != m_db.m_connectionCount) {
        m_query = QSqlQuery(m_db.m_db);
        m_query.setForwardOnly(true);
        if (!m_query.prepare(m_adapted.text)) m_db.FailQuery(m_query, m_sql);
        m_connection = m_db.m_connectionCount;
    }
    for (int i = 0; i < values.size(); ++i) m_query.bindValue(i, engine.BindValue(values[i]));
    if (!m_query.exec()) m_db.FailQuery(m_query, m_sql);
    return m_query.numRowsAffected();
}

TransactionGuard::TransactionGuard(TDatabase& db) : m_db(db) {
    m_db.BeginTrans();
}

TransactionGuard::~TransactionGuard() {
    if (m_done) return;
    try {
        m_db.RollbackTrans();
    } catch (const Exception&) {
        // The error that is unwinding matters more than a failed rollback.
    }
}

void TransactionGuard::Commit() {
    // Marked done before committing, so a failed commit is not rolled back a second time by the
    // destructor; CommitTrans has already handled that.
    m_done = true;
    m_db.CommitTrans();
}

// Both live until the process ends; destroying them after Qt's own globals would crash.
TDatabase& DB = *new TDatabase;
TRecordSet& ScratchSet = *new TRecordSet;
