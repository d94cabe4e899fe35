/*
 * Carries out RunScript: after the blank-script check the text is split into lines and a ScriptRun
 * walks them. On SQLite, Run first checks that the older database file named on the first line
 * exists and executes the attach lines. It then opens one transaction and hands each later line to
 * HandleLine, which skips, shows, asks or executes it. Any Exception is shown with the statement
 * last executed, kept in m_current, and on SQLite every attached database is detached whether or
 * not the run committed.
 */
#include "UpgradeScript.h"

#include "data/Database.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/sql/SqlEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

void ShowPlain(const QString& text) {
    ShowMessage(text, QMessageBox::NoIcon, QMessageBox::Ok);
}

// The driver's own text for a failing statement is preferred over the wrapped message.
QString ErrorText(const Exception& e) {
    const auto* statement = dynamic_cast<const EDatabaseError*>(&e);
    return statement && !statement->DriverMessage().isEmpty() ? statement->DriverMessage() : e.Message();
}

// The word must stand alone after leading blanks, in any case: "  ATTACH 'old.db' as o" matches
// attach, "attached" does not. trimmed[word.size()] is read only after startsWith has shown the
// text is at least that long.
bool StartsWithWord(const QString& line, const QString& word) {
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(word, Qt::CaseInsensitive) &&
           (trimmed.size() == word.size() || trimmed[word.size()].isSpace());
}

bool IsAttach(const QString& line) {
    return StartsWithWord(line, QStringLiteral("attach"));
}

bool IsAttachment(const QString& line) {
    return IsAttach(line) || StartsWithWord(line, QStringLiteral("detach"));
}

// One run of a script; the line being handled is kept so that a failure can name it.
class ScriptRun {
public:
    ScriptRun(TDatabase& db, const QStringList& lines, const TScriptProgress& progress, const QString& dir)
        : m_db(db), m_lines(lines), m_progress(progress), m_dir(dir),
          m_sqlite(db.Engine().Flavor() == SqlFlavor::SQLite) {}

    bool Run();

private:
    bool OldDatabaseFound() const;
    void Attach();
    // False when a "cnf:" question was answered with Cancel.
    bool RunLines();
    bool HandleLine(const QString& line);
    void Execute(const QString& line);
    void DetachAll();

    TDatabase& m_db;
    // Refers to RunScript's local list, which outlives this object because the run is a temporary
    // used within the same statement.
    const QStringList& m_lines;
    const TScriptProgress& m_progress;
    QString m_dir;
    bool m_sqlite;
    QString m_current;
};

bool ScriptRun::Run() {
    if (m_sqlite && !OldDatabaseFound()) return false;
    bool committed = false;
    try {
        Attach();
        TransactionGuard transaction(m_db);
        if (RunLines()) {
            transaction.Commit();
            committed = true;
        }
    } catch (const Exception& e) {
        ShowMessage(QStringLiteral("\r\n对不起! 数据库升级失败.详细如下:\r\n") + ErrorText(e) +
                        QStringLiteral("\r\n附当时语句是:") + m_current,
                    QMessageBox::Information, QMessageBox::Ok);
    }
    // Runs after the transaction guard has left scope, since SQLite cannot detach inside a
    // transaction.
    if (m_sqlite) DetachAll();
    return committed;
}

bool ScriptRun::OldDatabaseFound() const {
    // An absolute name on the first line stays as it is; a relative one is taken from the
    // program's folder.
    const QString file = QDir::cleanPath(QDir(m_dir).absoluteFilePath(m_lines.first().trimmed()));
    if (QFileInfo::exists(file)) return true;
    ShowPlain(QStringLiteral("旧版数据库文件不存在:") + QDir::toNativeSeparators(file));
    return false;
}

void ScriptRun::Attach() {
    if (!m_sqlite) return;
    // Runs before the transaction opens; Execute records each line, so a failing attach is named
    // in the message.
    for (qsizetype i = 1; i < m_lines.size(); ++i)
        if (IsAttach(m_lines[i])) Execute(m_lines[i]);
}

bool ScriptRun::RunLines() {
    const int count = int(m_lines.size());
    for (int i = 1; i < count; ++i) {
        // Index i is line i+1, so with three lines the callback sees 0 (from RunScript), then 2
        // and 3.
        if (m_progress) m_progress(i + 1, count);
        if (!HandleLine(m_lines[i])) return false;
    }
    return true;
}

bool ScriptRun::HandleLine(const QString& line) {
    if (line.trimmed().isEmpty() || line.startsWith(u"//")) return true;
    if (line.startsWith(u"msg:")) {
        ShowPlain(QStringLiteral("\r\n") + line.mid(4));
        return true;
    }
    // Cancel makes RunLines return false, and Run then leaves without committing and without a
    // message.
    if (line.startsWith(u"cnf:"))
        return ShowMessage(QStringLiteral("\r\n") + line.mid(4), QMessageBox::Question,
                           QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    // On SQLite the attach lines already ran and DetachAll stands in for the detach lines, so both
    // are skipped here; other engines run them in place.
    if (!(m_sqlite && IsAttachment(line))) Execute(line);
    return true;
}

void ScriptRun::Execute(const QString& line) {
    m_current = line;
    QString statement = line;
    // The replacement works on a copy, so m_current keeps the line as written for the error
    // message.
    m_db.Execute(statement.replace(QStringLiteral("%dir"), m_dir, Qt::CaseInsensitive));
}

void ScriptRun::DetachAll() {
    QStringList attached;
    QSqlQuery list(m_db.Connection());
    if (list.exec(QStringLiteral("pragma database_list")))
        while (list.next()) attached.append(list.value(1).toString());
    attached.removeAll(QStringLiteral("main"));
    attached.removeAll(QStringLiteral("temp"));
    QSqlQuery detach(m_db.Connection());
    for (const QString& name : attached) detach.exec(QStringLiteral("detach database \"%1\"").arg(name));
}

} // namespace

bool RunScript(const QString& script, const TScriptProgress& progress, const QString& programDir) {
    return RunScript(DB, script, progress, programDir);
}

bool RunScript(TDatabase& db, const QString& script, const TScriptProgress& progress,
               const QString& programDir) {
    if (script.trimmed().isEmpty()) {
        ShowPlain(QStringLiteral("升级文件为空白"));
        return false;
    }
    // Any line ending is accepted; a final line break leaves an empty last line, which HandleLine
    // skips.
    const QStringList lines = script.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (progress) progress(0, int(lines.size()));
    return ScriptRun(db, lines, progress, programDir).Run();
}
