#pragma once

#include "platform/sql/SqliteEngine.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

// A new, empty SQLite file in dir, opened through the program's engine (its functions
// registered) as the connection name; the error, or an empty text.
inline QString OpenNewSqliteFile(const SqliteEngine& engine, const QTemporaryDir& dir,
                                 const QString& name, QSqlDatabase& db) {
    const QString path = dir.filePath(name + QStringLiteral(".db"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.close();
    db = QSqlDatabase::addDatabase(engine.DriverName(), name);
    QString error;
    engine.Open(db, QStringLiteral("Data Source=") + path, &error);
    return error;
}
