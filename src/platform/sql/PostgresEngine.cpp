#include "PostgresEngine.h"

#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <charconv>

namespace {

// How a result column is read: integers, doubles and texts from the result's own text; any other
// type as the driver makes it.
enum class Read { Integer, Float, Text, Driver };

Read ReadOf(Oid type) {
    switch (type) {
    case 20: case 21: case 23: case 26: return Read::Integer;        // int8, int2, int4, oid
    case 700: case 701: case 1700: return Read::Float;               // float4, float8, numeric
    case 19: case 25: case 1042: case 1043: return Read::Text;       // name, text, bpchar, varchar
    default: return Read::Driver;
    }
}

// PGresult is libpq's name for struct pg_result, the name the driver registers.
PGresult* CurrentResult(const QSqlQuery& query) {
    return NativeHandle<PGresult>(ResultHandle(query), "pg_result*");
}

template <typename Number> bool Parse(const char* text, int length, Number* number) {
    const auto [end, error] = std::from_chars(text, text + length, *number);
    return error == std::errc() && end == text + length;
}

DataSet::LoadCell Cell(QSqlQuery& query, PGresult* result, int row, int column, Read read) {
    using Type = DataSet::LoadCell::Type;
    DataSet::LoadCell cell;
    if (PQgetisnull(result, row, column)) return cell;
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    if (read == Read::Integer && Parse(text, length, &cell.integer)) cell.type = Type::Integer;
    else if (read == Read::Float && Parse(text, length, &cell.number)) cell.type = Type::Float;
    else if (read == Read::Text) {
        cell.type = Type::Text;
        cell.bytes = QByteArrayView(text, length);
    } else {
        cell.type = Type::Value;
        cell.value = query.value(column);
    }
    return cell;
}

} // namespace

bool PostgresEngine::Open(QSqlDatabase& db, const QString& connectionString, QString* error) const {
    const auto value = [&](const char* key) {
        return ConnectionValue(connectionString, QString::fromLatin1(key));
    };
    db.setHostName(value("Data Source"));
    const QString port = value("Port");
    db.setPort(port.isEmpty() ? 5432 : port.toInt());
    db.setDatabaseName(value("Initial Catalog"));
    db.setUserName(value("User ID"));
    db.setPassword(value("Password"));
    db.setConnectOptions(QStringLiteral("connect_timeout=120"));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery setup(db);
    for (const char* statement : {"SET statement_timeout = 300000", "SET client_min_messages = warning",
                                  "SET DateStyle = ISO, YMD"}) {
        if (!setup.exec(QString::fromLatin1(statement))) {
            *error = setup.lastError().text();
            db.close();
            return false;
        }
    }
    return true;
}

QVariant PostgresEngine::BindValue(const QVariant& value) const {
    // Wall-clock text: the driver would otherwise convert a date-time through UTC.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant() : QVariant(value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QDate:
        return value.isNull() ? QVariant() : QVariant(value.toDate().toString(u"yyyy-MM-dd"));
    default:
        return value;
    }
}

bool PostgresEngine::IsDuplicateKey(const QSqlError& error) const {
    return error.nativeErrorCode() == u"23505";
}

QString PostgresEngine::WithLiterals(const AdaptedSql& sql, const QVariantList& values,
                                     const QSqlDriver& driver) const {
    QString text = sql.text;
    for (qsizetype i = sql.markers.size() - 1; i >= 0; --i) {
        const QVariant value = BindValue(values.value(i));
        QSqlField field(QString(), value.metaType());
        field.setValue(value);
        text.replace(sql.markers[i], 1, driver.formatValue(field));
    }
    return text;
}

// The driver keeps stepping through the rows (one result per row); the cells are read from its
// current result, whose texts are the UTF-8 the data set stores, instead of becoming QStrings and
// then UTF-8 again.
bool PostgresEngine::LoadRows(QSqlQuery& query, DataSet& dataSet,
                              const std::vector<int>& columns) const {
    if (!query.isActive() || !query.isSelect() || !CurrentResult(query)) return false;
    std::vector<DataSet::LoadCell> cells(columns.size());
    std::vector<Read> reads;
    while (query.next()) {
        PGresult* result = CurrentResult(query);
        if (!result) throw EDatabaseError(QStringLiteral("无法读取查询结果"), query.lastQuery(), false);
        if (reads.empty())
            for (int column : columns)
                reads.push_back(column < 0 ? Read::Driver : ReadOf(PQftype(result, column)));
        const int row = PQntuples(result) == 1 ? 0 : query.at();
        for (size_t f = 0; f < columns.size(); ++f)
            cells[f] = columns[f] < 0 ? DataSet::LoadCell()
                                      : Cell(query, result, row, columns[f], reads[f]);
        dataSet.LoadRow(cells);
    }
    return true;
}
