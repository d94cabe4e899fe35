/*
 * Adapts the SQLite engine to SqlEngine. Open checks that the file named by "Data Source" exists,
 * opens it with a busy timeout, registers left, len, now, getdate and datediff as SQLite functions
 * on the raw connection handle, and enlarges the page cache. Dates travel as "yyyy-MM-dd hh:mm:ss"
 * text: BindValue and now write it, and datediff parses it back, caching per thread what the last
 * texts gave. LoadRows copies rows straight from the sqlite3_stmt the Qt driver has stepped, and
 * ColumnKind reads a column's declared type.
 */
#include "SqliteEngine.h"

#include "platform/Ascii.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

QString Text16(sqlite3_value* value) {
    // The UTF-16 text is requested before its byte count, the order SQLite needs for the count to
    // describe that form. bytes / 2 gives UTF-16 code units.
    const void* p = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(static_cast<const QChar*>(p), bytes / 2);
}

void ResultText(sqlite3_context* ctx, const QString& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, since the QString goes away when the function
    // returns.
    sqlite3_result_text16(ctx, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void LeftFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL in either argument gives NULL. A negative count is clamped to 0, so left('abc', -1) is
    // ''. Counting is in UTF-16 units: left('abcdef', 3) is 'abc'.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, Text16(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Returns the length in UTF-16 code units of the value as text. A number is measured as SQLite
    // writes it, so len(123) is 3.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) sqlite3_result_null(ctx);
    else sqlite3_result_int(ctx, sqlite3_value_bytes16(argv[0]) / 2);
}

// Registered as deterministic, which SQLite takes as "the same within one statement": it runs
// once per statement run, as GETDATE() does on the other engines, not once per row. The text
// changes once a second; making it anew each time costs a local-time conversion.
void NowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    // The cache is per thread, so it needs no lock.
    thread_local qint64 second = -1;
    thread_local QByteArray text;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (now != second) {
        text = SqliteEngine::DateTimeText(QDateTime::fromSecsSinceEpoch(now)).toLatin1();
        second = now;
    }
    // SQLite copies the result, since the cached buffer is replaced once the second changes.
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

constexpr qint64 kMsecsPerDay = 86400000;

QLatin1StringView Utf8Text(sqlite3_value* value) {
    // The UTF-8 bytes are viewed as Latin-1, which reads them correctly only when they are all
    // ASCII. Callers check that and convert any other text through fromUtf8. A null pointer gives
    // an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return p ? QLatin1StringView(p, sqlite3_value_bytes(value)) : QLatin1StringView();
}

// A date argument as its packed wall-clock moment, read from the stored text without a
// local-time QDateTime (whose zone lookups cost more than the rest of the query).
bool DateArgument(sqlite3_value* value, qint64* moment) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return false;
    const QLatin1StringView text = Utf8Text(value);
    if (Ascii::IsAscii(QByteArrayView(text.data(), text.size())))
        return Field::PackText(text.trimmed(), moment);
    return Field::PackText(QString::fromUtf8(text.data(), text.size()).trimmed(), moment);
}

// The last text read in one argument position and what it made: Now() and constant dates
// repeat on every row.
struct LastDate {
    bool Read(sqlite3_value* value, qint64* moment) {
        if (sqlite3_value_type(value) == SQLITE_NULL) return false;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int n = p ? sqlite3_value_bytes(value) : 0;
        // Texts longer than the 40-byte buffer, or with no pointer, are parsed on every call.
        if (!p || n > int(sizeof text)) return DateArgument(value, moment);
        // A byte-for-byte match reuses the last result, a failed parse included, so a repeated
        // unparseable text stays NULL without being parsed again.
        if (n != length || std::memcmp(p, text, size_t(n)) != 0) {
            valid = DateArgument(value, &last);
            std::memcpy(text, p, size_t(n));
            length = n;
        }
        *moment = last;
        return valid;
    }
    char text[40];
    int length = -1;
    qint64 last = 0;
    bool valid = false;
};

qint64 FloorDiv(qint64 value, qint64 unit) {
    // Rounds toward negative infinity for a positive unit: FloorDiv(-1, 1000) is -1 where plain
    // division gives 0. So a negative moment still falls in the earlier second, hour or day.
    return value >= 0 ? value / unit : (value - unit + 1) / unit;
}

enum class Interval { None, Day, Year, Month, Week, Hour, Minute, Second };

Interval IntervalOf(sqlite3_value* value) {
    const QLatin1StringView raw = Utf8Text(value);
    QByteArray wide;
    QLatin1StringView name = raw.trimmed();
    if (!Ascii::IsAscii(QByteArrayView(raw.data(), raw.size()))) {
        wide = QString::fromUtf8(raw.data(), raw.size()).trimmed().toUtf8();
        name = QLatin1StringView(wide);
    }
    // Names longer than eight characters are rejected; the rest are lower-cased byte by byte into
    // the buffer.
    char lower[8] = {};
    if (name.size() > qsizetype(sizeof lower)) return Interval::None;
    for (qsizetype k = 0; k < name.size(); ++k)
        lower[k] = char(std::tolower(static_cast<unsigned char>(name[k].toLatin1())));
    const std::string_view i(lower, size_t(name.size()));
    // Accepts more spellings than the rewriter's unit table: y, dy, yy, ww, wk and week.
    if (i == "d" || i == "dd" || i == "day" || i == "y" || i == "dy") return Interval::Day;
    if (i == "yyyy" || i == "yy" || i == "year") return Interval::Year;
    if (i == "m" || i == "mm" || i == "month") return Interval::Month;
    if (i == "ww" || i == "wk" || i == "week") return Interval::Week;
    if (i == "h" || i == "hh" || i == "hour") return Interval::Hour;
    if (i == "n" || i == "mi" || i == "minute") return Interval::Minute;
    if (i == "s" || i == "ss" || i == "second") return Interval::Second;
    return Interval::None;
}

// Counts the interval boundaries crossed from a to b, as the other engines' DateDiff does.
qint64 Boundaries(Interval interval, qint64 a, qint64 b) {
    // A moment is read as milliseconds whose floor-divided day part is the Julian day number that
    // QDate::fromJulianDay takes.
    const qint64 dayA = FloorDiv(a, kMsecsPerDay);
    const qint64 dayB = FloorDiv(b, kMsecsPerDay);
    const QDate dateA = QDate::fromJulianDay(dayA);
    const QDate dateB = QDate::fromJulianDay(dayB);
    switch (interval) {
    case Interval::Day: return dayB - dayA;
    // Weeks are whole 7-day spans truncated toward zero: 13 days give 1, and -8 days give -1.
    case Interval::Week: return (dayB - dayA) / 7;
    case Interval::Year: return dateB.year() - dateA.year();
    case Interval::Month:
        // From the last day of one year to the first of the next: 1 * 12 + 1 - 12 = 1.
        return (dateB.year() - dateA.year()) * 12 + dateB.month() - dateA.month();
    // Hours are floored on milliseconds, so 10:59 to 11:01 crosses one boundary.
    case Interval::Hour: return FloorDiv(b, 3600000) - FloorDiv(a, 3600000);
    case Interval::Minute: return FloorDiv(b, 60000) - FloorDiv(a, 60000);
    case Interval::Second: return FloorDiv(b, 1000) - FloorDiv(a, 1000);
    case Interval::None: break;
    }
    return 0;
}

// The interval is nearly always a literal: SQLite keeps what it made for the whole statement.
Interval StatementInterval(sqlite3_context* ctx, sqlite3_value* value) {
    static Interval kept[] = {Interval::None,   Interval::Day,  Interval::Year,   Interval::Month,
                              Interval::Week,   Interval::Hour, Interval::Minute, Interval::Second};
    // SQLite keeps auxdata only while argument 0 stays constant in the statement. Otherwise this
    // lookup returns null and the name is parsed again on each row.
    if (const auto* known = static_cast<const Interval*>(sqlite3_get_auxdata(ctx, 0))) return *known;
    const Interval interval = IntervalOf(value);
    // The pointer goes into a static table, so no destructor is passed, and an unknown interval is
    // kept as well.
    sqlite3_set_auxdata(ctx, 0, &kept[int(interval)], nullptr);
    return interval;
}

void DateDiffFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 a = 0;
    qint64 b = 0;
    thread_local LastDate from, to;
    // A NULL or unparseable date yields NULL before the interval is read, so an unknown interval
    // raises an error only on rows that have two dates. The caches are per thread and per argument
    // position and are keyed on the text, so sharing them across statements changes no result.
    if (!from.Read(argv[1], &a) || !to.Read(argv[2], &b)) {
        sqlite3_result_null(ctx);
        return;
    }
    const Interval interval = StatementInterval(ctx, argv[0]);
    if (interval == Interval::None) sqlite3_result_error(ctx, "DateDiff: unknown interval", -1);
    else sqlite3_result_int64(ctx, Boundaries(interval, a, b));
}

sqlite3* Handle(const QSqlDatabase& db) {
    // These are the type names the Qt SQLite driver registers its handles under; with another
    // driver both functions give null.
    return NativeHandle<sqlite3>(db.driver()->handle(), "sqlite3*");
}

sqlite3_stmt* Statement(const QSqlQuery& query) {
    return NativeHandle<sqlite3_stmt>(ResultHandle(query), "sqlite3_stmt*");
}

// Text and blob views point into SQLite's buffers and stay valid only until the next step, so
// LoadRows hands each row to the data set before stepping. NULL leaves the cell
// default-constructed.
DataSet::LoadCell Cell(sqlite3_stmt* stmt, int column) {
    using Type = DataSet::LoadCell::Type;
    DataSet::LoadCell cell;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        cell.type = Type::Integer;
        cell.integer = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        cell.type = Type::Float;
        cell.number = sqlite3_column_double(stmt, column);
        break;
    case SQLITE_TEXT: {
        cell.type = Type::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        cell.bytes = QByteArrayView(text, sqlite3_column_bytes(stmt, column));
        break;
    }
    case SQLITE_BLOB: {
        cell.type = Type::Blob;
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        cell.bytes = QByteArrayView(blob, sqlite3_column_bytes(stmt, column));
        break;
    }
    default: break;
    }
    return cell;
}

bool RegisterFunctions(sqlite3* h) {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
        // The default UTF-16 suits left and len, which work on QString; the date functions read
        // UTF-8 bytes directly.
        int encoding = SQLITE_UTF16;
    };
    const Fn functions[] = {{"left", 2, LeftFunction, true},
                            {"len", 1, LenFunction, true},
                            {"now", 0, NowFunction, true, SQLITE_UTF8},
                            {"getdate", 0, NowFunction, true, SQLITE_UTF8},
                            {"datediff", 3, DateDiffFunction, true, SQLITE_UTF8}};
    for (const Fn& f : functions) {
        // SQLite matches function names without regard to case, so Now, GETDATE and DateDiff in
        // the SQL reach these. Registration stops at the first failure.
        const int flags = f.encoding | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function(h, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

QString SqliteEngine::DateTimeText(const QDateTime& value) {
    // The fields are fixed-width and zero-padded, so for four-digit years comparing the texts
    // orders them in time.
    return value.toString(u"yyyy-MM-dd hh:mm:ss");
}

bool SqliteEngine::Open(QSqlDatabase& db, const QString& connectionString, QString* error) const {
    const QString path = ConnectionValue(connectionString, QStringLiteral("Data Source"));
    if (path.isEmpty()) {
        *error = QStringLiteral("没有指定数据库文件");
        return false;
    }
    // Opening a missing file would silently create an empty database in its place.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("数据库文件不存在: %1").arg(path);
        return false;
    }
    db.setDatabaseName(path);
    // Waits up to 5 seconds for a lock held by another connection before reporting busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    sqlite3* h = Handle(db);
    if (!h || !RegisterFunctions(h)) {
        *error = QStringLiteral("无法在数据库连接上注册函数");
        // Closed again so that a failed Open leaves no half-configured connection open.
        db.close();
        return false;
    }
    // The lists join every machine: with SQLite's 2 MB default most pages are read from the file
    // again on each open. The cache is emptied whenever another workstation has written.
    sqlite3_exec(h, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return true;
}

QVariant SqliteEngine::BindValue(const QVariant& value) const {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // Null dates bind as NULL. A QDate becomes its midnight, the same form the rewriter gives
        // bare date literals.
        return value.isNull() ? QVariant() : QVariant(DateTimeText(value.toDateTime()));
    case QMetaType::QDate:
        return value.isNull() ? QVariant() : QVariant(DateTimeText(value.toDate().startOfDay()));
    case QMetaType::Bool:
        // Booleans are stored as 0 or 1.
        return int(value.toBool());
    default:
        return value;
    }
}

bool SqliteEngine::IsDuplicateKey(const QSqlError& error) const {
    // SQLITE_CONSTRAINT_PRIMARYKEY and SQLITE_CONSTRAINT_UNIQUE, or the plain constraint code.
    const QString code = error.nativeErrorCode();
    if (code == u"1555" || code == u"2067") return true;
    return code == u"19" && error.databaseText().contains(u"UNIQUE constraint failed");
}

// SQLite keeps texts as UTF-8, which the data set stores as they are: read through the driver,
// each would become a QString and then UTF-8 again. The driver has stepped onto the first row
// when it ran the statement; an empty result is left to it.
bool SqliteEngine::LoadRows(QSqlQuery& query, DataSet& dataSet,
                            const std::vector<int>& columns) const {
    sqlite3_stmt* stmt = Statement(query);
    // Requires the statement to be on a row, and its column count to equal the record's, because
    // Cell reads by result column index.
    if (!stmt || !query.isActive() || query.at() != QSql::BeforeFirstRow ||
        sqlite3_data_count(stmt) == 0 || sqlite3_data_count(stmt) != query.record().count())
        return false;
    std::vector<DataSet::LoadCell> cells(columns.size());
    int step = SQLITE_ROW;
    // The first pass reads the row the driver already stepped onto. Each sqlite3_step then moves
    // on, until SQLITE_DONE or an error.
    for (; step == SQLITE_ROW; step = sqlite3_step(stmt)) {
        for (size_t f = 0; f < columns.size(); ++f)
            cells[f] = columns[f] >= 0 ? Cell(stmt, columns[f]) : DataSet::LoadCell();
        dataSet.LoadRow(cells);
    }
    // The message is read before finish, which resets the statement.
    const QString error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    query.finish();
    // The query is finished either way. On a step error, the rows read before it stay loaded and
    // the exception follows.
    if (step != SQLITE_DONE) throw EDatabaseError(error, query.lastQuery(), false);
    return true;
}

FieldKind SqliteEngine::ColumnKind(const QSqlQuery& query, int column, int* size) const {
    sqlite3_stmt* stmt = Statement(query);
    const char* declared = stmt ? sqlite3_column_decltype(stmt, column) : nullptr;
    *size = -1;
    // An expression column has no declared type, so the base class decides, and a Memo becomes a
    // 255-character String.
    if (!declared) {
        const FieldKind kind = SqlEngine::ColumnKind(query, column, size);
        if (kind == FieldKind::Memo) *size = 255;
        return kind == FieldKind::Memo ? FieldKind::String : kind;
    }
    const QString type = QString::fromUtf8(declared).toLower();
    const qsizetype open = type.indexOf(u'(');
    // Takes the first number in parentheses: "varchar(50)" gives 50, and "decimal(10,2)" gives 10.
    if (open > 0) *size = type.mid(open + 1).section(u')', 0, 0).section(u',', 0, 0).toInt();
    const auto has = [&](const char* word) { return type.contains(QLatin1String(word)); };
    // The substring tests run in order: "bool" and "bit" before "int", and "int" before the rest,
    // so "bigint" is Integer and "datetime" is DateTime. A "char" type without a size, and a type
    // matched by none such as "text", is Memo.
    if (has("bool") || has("bit")) return FieldKind::Boolean;
    if (has("int")) return FieldKind::Integer;
    if (has("real") || has("floa") || has("doub") || has("num") || has("dec") || has("money"))
        return FieldKind::Float;
    if (has("date") || has("time")) return FieldKind::DateTime;
    if (has("blob") || has("binary") || has("image")) return FieldKind::Blob;
    if (has("char") && *size > 0) return FieldKind::String;
    return FieldKind::Memo;
}
