#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Empty when the program runs from where it was built or unpacked.
QString InstalledShareDir(const QString& exeDir) {
    const QString share = QDir::cleanPath(exeDir + QStringLiteral("/../share/lanyue"));
    return QFileInfo(share).isDir() ? share : QString();
}

} // namespace

QString ApplicationDir() {
    return ApplicationDirOf(QCoreApplication::applicationDirPath());
}

QString DataDir() {
    return DataDirOf(QCoreApplication::applicationDirPath());
}

QString ApplicationDirOf(const QString& exeDir) {
    const QString share = InstalledShareDir(exeDir);
    return share.isEmpty() ? exeDir : share;
}

QString DataDirOf(const QString& exeDir) {
    const QString home = qEnvironmentVariable("LANYUE_HOME");
    QString dir;
    if (!home.isEmpty()) dir = QDir(home).absolutePath();
    // An installed program never writes beside itself, even where root could.
    else if (InstalledShareDir(exeDir).isEmpty() && QFileInfo(exeDir).isWritable()) return exeDir;
    else dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // cfg.ini is written here on the first save, so the folder must exist by then.
    QDir().mkpath(dir);
    return dir;
}

QString ExecutableBaseName() {
    return QStringLiteral("lanyue");
}

QString ExportDir() {
    const QString dir = QDir(DataDir()).filePath(QStringLiteral("export"));
    QDir().mkpath(dir);
    return dir;
}
