/*
 * Keeps tool links in the link table and starts them. TLink loads, inserts, updates and deletes
 * one row, and Run opens a web address, a document or a program. Every launch goes through a
 * process-wide TLinkRunner, which tests swap with SetLinkRunner. Each empty part of the runner
 * falls back to QDesktopServices or QProcess.
 */
#include "Link.h"

#include "data/jtLib.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <utility>

// A link whose File equals this text exactly (case-sensitive) is a web link, and its Parameters
// hold the address.
const QString TLink::WebFile = QStringLiteral("IEXPLORE.EXE");

namespace {

// A function-local static, created on first use, is shared by every call.
TLinkRunner& Runner() {
    static TLinkRunner runner;
    return runner;
}

bool OpenUrl(const QUrl& url) {
    // Each part is checked on its own, so a test can replace only OpenUrl or only Start.
    return Runner().OpenUrl ? Runner().OpenUrl(url) : QDesktopServices::openUrl(url);
}

bool Start(const QString& program, const QStringList& arguments) {
    return Runner().Start ? Runner().Start(program, arguments)
                          : QProcess::startDetached(program, arguments);
}

// A file that is no program is a document, opened with the program the desktop has for it.
bool IsDocument(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isExecutable();
}

} // namespace

TLinkRunner SetLinkRunner(TLinkRunner runner) {
    // Hands back the runner that was in place, so a test can restore it afterwards.
    return std::exchange(Runner(), std::move(runner));
}

TLinkSet::TLinkSet() {
    IdFld = AddField(FieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("Id"));
    TitleFld =
        AddField(FieldKind::String, QStringLiteral("Title"), 100, true, QStringLiteral("标题"));
    FileFld =
        AddField(FieldKind::String, QStringLiteral("lpFile"), 255, true, QStringLiteral("文件"));
    ParametersFld = AddField(FieldKind::String, QStringLiteral("lpParameters"), 255, true,
                             QStringLiteral("参数"));
    NoteFld = AddField(FieldKind::String, QStringLiteral("Note"), 255, true, QStringLiteral("说明"));
    // GroupId is selected even though no field pointer is kept for it.
    Open(QStringLiteral("select Id,GroupId,Title,lpFile,lpParameters,[Note] from link order by Id"));
}

bool TLink::Load(int id) {
    TRecordSet row;
    row.Open(QStringLiteral("select * from link where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    const DataSet& data = row.DataSet();
    // Returns before any assignment, so a vanished row leaves the link unchanged.
    if (data.RecordCount() != 1) return false;
    Id = id;
    GroupId = data.FieldByName(QStringLiteral("GroupId")).AsInteger();
    Title = data.FieldByName(QStringLiteral("Title")).AsString();
    File = data.FieldByName(QStringLiteral("lpFile")).AsString();
    Parameters = data.FieldByName(QStringLiteral("lpParameters")).AsString();
    Note = data.FieldByName(QStringLiteral("Note")).AsString();
    return true;
}

TDBParameters TLink::Params() const {
    // Insert and Update share this list; Update appends the Id.
    return {DBParam(QStringLiteral("GroupId"), GroupId), DBParam(QStringLiteral("Title"), Title),
            DBParam(QStringLiteral("lpFile"), File),
            DBParam(QStringLiteral("lpParameters"), Parameters),
            DBParam(QStringLiteral("Note"), Note)};
}

void TLink::Insert() {
    DB.ExecSQL(QStringLiteral("insert into link(GroupId,Title,lpFile,lpParameters,[Note])"
                              "values(:GroupId,:Title,:lpFile,:lpParameters,:Note)"),
               Params());
}

bool TLink::Update() {
    return DB.ExecSQL(QStringLiteral("update link set GroupId=:GroupId,Title=:Title,lpFile=:lpFile,"
                              "lpParameters=:lpParameters,[Note]=:Note where Id=:Id"),
               Params() << DBParam(QStringLiteral("Id"), Id)) == 1;
}

void TLink::Delete() {
    DB.ExecSQL(QStringLiteral("delete from link where Id=:Id"), {DBParam(QStringLiteral("Id"), Id)});
}

// The cases are tried in order: web link, then a document with blank parameters, then a program. A
// non-executable file with Parameters "  " opens through its file URL. The same file with
// parameters "a \"b c\"" is started instead, with the arguments ["a", "b c"] from splitCommand.
// fromUserInput gives a scheme to an address typed without one.
bool TLink::Run() const {
    bool started = false;
    if (IsWebLink())
        started = OpenUrl(QUrl::fromUserInput(Parameters));
    else if (IsDocument(File) && Parameters.trimmed().isEmpty())
        started = OpenUrl(QUrl::fromLocalFile(File));
    else
        started = Start(File, QProcess::splitCommand(Parameters));
    // The message names the address for a web link and the native file path otherwise.
    if (!started)
        ShowInfo(QStringLiteral("无法打开 %1,请检查该链接的文件和参数.")
                     .arg(IsWebLink() ? Parameters : QDir::toNativeSeparators(File)));
    return started;
}
