#include "DatabaseSetup.h"

#include "DBConfigFrm.h"
#include "DBConfiger.h"
#include "Database.h"
#include "Schema.h"
#include "jtLib.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A database without any of our tables gets them on request; one with only some of them is
// left alone, and the first statement that needs a missing table reports it. A complete one
// gets the indexes and grid layouts added since it was created.
bool EnsureSchema() {
    const SchemaState state = InspectSchema(DB);
    if (state == SchemaState::Complete) {
        EnsureIndexes(DB);
        EnsureShippedLayouts(DB);
    }
    if (state != SchemaState::Missing) return true;
    if (!Confirm(QStringLiteral("数据库中还没有本系统的数据表，是否现在创建？"))) return false;
    try {
        CreateSchema(DB);
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    return true;
}

// Settings already known to give no connection are refused as a failed connection is, and no
// driver (above all no server) is tried with them.
bool Connect(const TDBConfiger& settings, const QString& connection) {
    const QString problem = settings.ConnectionProblem(connection);
    if (problem.isEmpty()) return DB.Connect(connection);
    ShowInfo(Format("连接时失败,提示如下:\r\n%s", {problem}));
    return false;
}

} // namespace

void CreateDatabaseFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Exception(QStringLiteral("无法创建数据库文件: %1").arg(path));
    file.close();
    TDatabase creator;
    try {
        if (!creator.Connect(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(path))) throw EAbort();
        CreateSchema(creator);
    } catch (...) {
        creator.SetConnected(false);
        QFile::remove(path);
        throw;
    }
    creator.SetConnected(false);
}

bool ConnectAtStartup(TDBConfigFrm& dialog) {
    // A first start, with no settings at all, works on the program's own database file.
    TDBConfiger& settings = dialog.Configer();
    if (!QFileInfo::exists(settings.FileName())) {
        settings.providerIdx = TDBConfiger::FileProvider;
        settings.defaultCon = true;
        settings.Save();
    }
    for (;;) {
        const QString connection = dialog.GetConnectionString();
        const QString defaultFile = TDBConfiger::DefaultDatabasePath();
        try {
            if (settings.UsesDefaultDatabase() && !QFileInfo::exists(defaultFile))
                CreateDatabaseFile(defaultFile);
            if (Connect(settings, connection) && EnsureSchema()) return true;
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowError(e);
        }
        DB.SetConnected(false);
        if (dialog.exec() != QDialog::Accepted) return false;
        QCoreApplication::processEvents();
    }
}
