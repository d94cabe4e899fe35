/*
 * Reads every table of the schema back as sorted text rows straight through the Qt SQL driver, and
 * fills each table with rows derived from a seed, so a test can snapshot the whole database before
 * and after an operation and compare the two maps. Rows flattens each record into column values
 * joined by '|', and AllRows keys those lists by table name. AddRow builds a parameterised insert
 * from the driver's own column list for the table. Every function works on the global DB
 * connection and throws std::runtime_error when a statement fails, so a broken setup stops the
 * test at once.
 */
#pragma once

#include "data/Database.h"
#include "data/Schema.h"

#include <QDateTime>
#include <QMap>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <stdexcept>

// Whole-table views of the program's tables, read straight through the driver so that what is
// compared does not depend on the record sets under test.
namespace TableRows {

inline QString Table(const QString& name) {
    // Lower-cased before quoting so callers may pass a table name in any case, since a quoted
    // identifier is matched exactly.
    return DB.Connection().driver()->escapeIdentifier(name.toLower(), QSqlDriver::TableName);
}

inline void Run(QSqlQuery& query) {
    if (!query.exec()) throw std::runtime_error(query.lastError().text().toStdString());
}

// Renders values so rows compare by content: null gets a marker distinct from an empty string,
// blobs become hex (the seed-7 blob "b7" shows as 6237), and date-times become ISO text.
inline QString Text(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(Qt::ISODate);
    return value.toString();
}

// Every row of the table as text, sorted.
inline QStringList Rows(const QString& table) {
    QSqlQuery query(DB.Connection());
    query.prepare(QStringLiteral("select * from ") + Table(table));
    Run(query);
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // Columns come in select * order, so two snapshots only compare while the table's column
        // order is unchanged.
        for (int i = 0; i < query.record().count(); ++i)
            values << Text(query.value(i));
        rows << values.join(u'|');
    }
    // Sorted so the comparison ignores the order in which the engine returns rows.
    rows.sort();
    return rows;
}

inline QMap<QString, QStringList> AllRows() {
    QMap<QString, QStringList> all;
    for (const QString& table : SchemaTables())
        all.insert(table, Rows(table));
    return all;
}

// Snapshot of every schema table but one, for comparing when that table is expected to differ or
// be absent.
inline QMap<QString, QStringList> AllRowsExcept(const QString& missing) {
    QMap<QString, QStringList> all;
    for (const QString& table : SchemaTables())
        if (table != missing) all.insert(table, Rows(table));
    return all;
}

// Integers are seed*100+column, so seed 7 gives 700, 701 and so on, and different seeds give
// different values while a table has under 100 columns. Dates take day seed%28+1 (seed 7 gives day
// 8) and minute column%60.
inline QVariant SampleValue(const QSqlField& field, int seed, int column) {
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return seed * 100 + column;
    case QMetaType::Double:
        return seed + 0.5;
    case QMetaType::Bool:
        return true;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QDateTime(QDate(2024, 1, seed % 28 + 1), QTime(8, column % 60));
    case QMetaType::QByteArray:
        return QByteArray(QByteArray("b") + QByteArray::number(seed));
    default:
        return QStringLiteral("v%1_%2").arg(seed).arg(column);
    }
}

// Adds one row to the table with a value in every column, derived from seed.
inline void AddRow(const QString& table, int seed) {
    // The column list is read from the live table, so every column, keys included, gets a value.
    const QSqlRecord record = DB.Connection().record(table.toLower());
    QStringList names, marks;
    for (int i = 0; i < record.count(); ++i) {
        names << DB.Connection().driver()->escapeIdentifier(record.fieldName(i),
                                                            QSqlDriver::FieldName);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(DB.Connection());
    query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(Table(table), names.join(u','), marks.join(u',')));
    // Bound in the same order as the names, matching the positional '?' marks.
    for (int i = 0; i < record.count(); ++i)
        query.addBindValue(SampleValue(record.field(i), seed, i));
    Run(query);
}

// The same seed goes into every table; calling again with that seed repeats the same values,
// integer key columns included.
inline void FillEveryTable(int seed) {
    for (const QString& table : SchemaTables())
        AddRow(table, seed);
}

// For literal statements without parameters; a failure throws as in Run.
inline void Exec(const QString& sql) {
    QSqlQuery query(DB.Connection());
    if (!query.exec(sql)) throw std::runtime_error(query.lastError().text().toStdString());
}

} // namespace TableRows
