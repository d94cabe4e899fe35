#pragma once

#include <QDate>
#include <QString>

// The automatic-backup plan: the one row of [backup].
struct TBackupPlan {
    enum Kind { Never = 0, EveryExit = 1, EveryMonday = 2, FirstOfMonth = 3 };
    int TypeId = Never;
    QString BackDir;
};

// The directory as it is stored: with "/" at its end (an empty one becomes "/").
QString NormalizeBackupDir(const QString& dir);
// The folder backups go to when the plan names none: "backup" in the data directory.
QString DefaultBackupDir();

TBackupPlan ReadBackupPlan();
// Stores the plan with its directory normalised; raises on failure.
void SaveBackupPlan(int typeId, const QString& backDir);

// The file the automatic backup of that day writes: directory + "bak" + yyyymmdd + ".bak".
QString AutoBackupFile(const QString& backDir, const QDate& day);
// Whether the plan backs up on that day.
bool BackupDue(int typeId, const QDate& day);

// The PostgreSQL client tool (pg_dump, pg_restore) on the path or in the server's folders;
// empty when it is not installed.
QString FindPgTool(const QString& tool);

// A consistent copy of the connected database in the file (overwritten); raises on failure.
void BackupTo(const QString& fileName);
// Replaces the connected database by the backup in the file. A file that is not a backup of
// this system's database changes nothing; on any failure the database stays as it was.
void RestoreFrom(const QString& fileName);
// The planned backup at the close of the main window; an error is shown and the close goes on.
void AutoBackup(const QDate& today = QDate::currentDate());
