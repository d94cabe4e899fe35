#pragma once

#include "platform/AppPaths.h"

#include <QString>

#include <functional>

class TDatabase;

// Called before each line is handled: its number (1 for the first) and the number of lines.
using TScriptProgress = std::function<void(int line, int lines)>;

// Runs an upgrade script in one transaction. The first line names the older database (on
// SQLite a file relative to the program's folder, which must exist); then blank lines and
// lines starting with "//" are skipped, "msg:" shows and "cnf:" asks the rest of the line,
// and every other line is a statement whose "%dir" (any case) becomes the program's folder.
// A failing statement rolls everything back and is shown, as is a "cnf:" answered with
// Cancel (silently); true only when the run was committed. SQLite refuses to attach or
// detach a database inside a transaction, so on SQLite the "attach" lines run before it
// and whatever was attached is detached after it, in place of the "detach" lines.
bool RunScript(const QString& script, const TScriptProgress& progress = {},
               const QString& programDir = ApplicationDir());
bool RunScript(TDatabase& db, const QString& script, const TScriptProgress& progress,
               const QString& programDir);
