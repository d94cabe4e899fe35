/*
 * Chooses the engine for a connection's provider name and supplies the defaults that engines
 * inherit: no engine-specific row loading, an empty literal text, a Qt type to FieldKind mapping,
 * and reading of key=value pairs from a connection string. An unknown provider gets an engine
 * whose Open always fails with a message, so callers never get a null engine.
 */
#include "SqlEngine.h"

#include "PostgresEngine.h"
#include "SqliteEngine.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

namespace {

// A provider of no engine of ours, or none at all (settings that could not be read, or made
// for another program): opening fails with the reason, so nothing is ever tried against a
// server. Nothing runs on it, so the rest is the embedded engine's.
class UnknownProviderEngine : public SqliteEngine {
public:
    explicit UnknownProviderEngine(QString provider) : m_provider(std::move(provider)) {}
    bool Open(QSqlDatabase&, const QString&, QString* error) const override {
        *error = m_provider.isEmpty()
                     ? QStringLiteral("连接参数中没有指定数据库类型(Provider).")
                     : QStringLiteral("不支持的数据库类型(Provider): %1").arg(m_provider);
        return false;
    }

private:
    QString m_provider;
};

} // namespace

// Names are compared exactly, case included; an empty name yields the engine that reports a
// missing provider.
std::unique_ptr<SqlEngine> SqlEngine::ForProvider(const QString& provider) {
    if (provider == u"SQLite") return std::make_unique<SqliteEngine>();
    if (provider == u"PostgreSQL") return std::make_unique<PostgresEngine>();
    return std::make_unique<UnknownProviderEngine>(provider);
}

QVariant ResultHandle(const QSqlQuery& query) {
    return query.result() ? query.result()->handle() : QVariant();
}

// False tells LoadQuery to read every cell through query.value instead.
bool SqlEngine::LoadRows(QSqlQuery&, DataSet&, const std::vector<int>&) const {
    return false;
}

FieldKind SqlEngine::ColumnKind(const QSqlQuery& query, int column, int* size) const {
    const QSqlField field = query.record().field(column);
    *size = field.length() > 0 ? field.length() : -1;
    // The size is -1 when the driver reports no length. A column of another type reported with
    // length 50 becomes String of size 50; one with no length becomes Memo.
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return FieldKind::DateTime;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    default:
        return field.length() > 0 ? FieldKind::String : FieldKind::Memo;
    }
}

QString SqlEngine::WithLiterals(const AdaptedSql&, const QVariantList&, const QSqlDriver&) const {
    return {};
}

// Pairs are split at ';' and each pair at its first '=', so a value may itself hold '='. Keys
// match trimmed and ignoring case, the first match wins, and an absent key gives an empty string.
// For example, "Data Source = db1; Port=5433" with key "port" gives "5433".
QString SqlEngine::ConnectionValue(const QString& connectionString, const QString& key) {
    for (const QString& pair : connectionString.split(u';')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0 && pair.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return pair.mid(eq + 1).trimmed();
    }
    return {};
}
