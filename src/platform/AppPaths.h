#pragma once

#include <QString>

// Where the program finds its delivered files: the executable's directory, or <prefix>/share/lanyue
// when the program is installed (its executable in <prefix>/bin beside that folder).
QString ApplicationDir();
// LANYUE_HOME when set; otherwise the executable's directory when it is writable and the program
// is not installed (portable use), else the per-user application data folder, created when missing.
QString DataDir();
// The same two for a program whose executable lies in exeDir.
QString ApplicationDirOf(const QString& exeDir);
QString DataDirOf(const QString& exeDir);
// The name the program's own files carry ("lanyue.db"), whatever the running executable is.
QString ExecutableBaseName();
// The "export" folder of the data directory, where exported workbooks are kept; created when
// missing.
QString ExportDir();
