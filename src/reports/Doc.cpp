/*
 * Stores whole files in the doc table of the database and brings them back out. TDocSet lists the
 * rows by Id without their bytes, and TDoc carries one row's title, source path, note and content.
 * Content enters through LoadFromFile for a new document or through LoadFromDatabase for a stored
 * one. It reaches the database through Insert and leaves through SaveAs or Open, both of which
 * write with WriteFile. Update touches only the title and note, so a stored document's bytes and
 * source stay as they were inserted.
 */
#include "Doc.h"

#include "data/jtLib.h"
#include "equipment/AttachmentFiles.h"
#include "equipment/DocumentSet.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
// write leaves any file already at path untouched; the error text names the native path and Qt's
// reason.
void WriteFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Exception(QStringLiteral("无法写入文件 %1:\r\n%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

TDocSet::TDocSet() {
    IdFld = AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
    TitleFld =
        AddField(FieldKind::String, QStringLiteral("Title"), 100, true, QStringLiteral("标题"));
    SourceFld =
        AddField(FieldKind::String, QStringLiteral("Source"), 255, true, QStringLiteral("来源"));
    NoteFld = AddField(FieldKind::String, QStringLiteral("Note"), 255, true, QStringLiteral("备注"));
    // DocData is left out of the select, so listing the library never reads file contents.
    Open(QStringLiteral("select Id,Title,Source,[Note] from doc order by Id"));
}

void TDoc::LoadFromFile(const QString& path) {
    // Loading the path that is already the source keeps the bytes in memory instead of reading the
    // file again.
    if (path == Source) return;
    const QFileInfo info(path);
    // The size is checked before anything is read, so a file over 100 MiB never reaches memory.
    if (info.size() > MaxSize)
        throw Exception(QStringLiteral("文件 %1 大于 100 MB,不能存入文档库.")
                            .arg(QDir::toNativeSeparators(path)));
    m_content = ReadAttachment(path);
    // Source is set only after the read returned, so a read that throws leaves the previous source
    // and content in place.
    Source = path;
}

bool TDoc::LoadFromDatabase(int id) {
    TRecordSet row;
    row.Open(QStringLiteral("select Title,Source,[Note],DocData from doc where Id=:Id"),
             {DBParam(QStringLiteral("Id"), id)});
    const DataSet& data = row.DataSet();
    // Returning here, before any assignment, is what leaves the document unchanged when the row is
    // gone.
    if (data.RecordCount() != 1) return false;
    Id = id;
    Title = data.FieldByName(QStringLiteral("Title")).AsString();
    Source = data.FieldByName(QStringLiteral("Source")).AsString();
    Note = data.FieldByName(QStringLiteral("Note")).AsString();
    m_content = data.FieldByName(QStringLiteral("DocData")).AsBytes();
    return true;
}

void TDoc::Insert() {
    // The content goes in its own list of xDBParam, apart from the text parameters.
    DB.ExecSQL(QStringLiteral("insert into doc(Title,Source,DocData,[Note])"
                              "values(:Title,:Source,:DocData,:Note)"),
               {DBParam(QStringLiteral("Title"), Title), DBParam(QStringLiteral("Source"), Source),
                DBParam(QStringLiteral("Note"), Note)},
               {xDBParam(QStringLiteral("DocData"), m_content)});
}

bool TDoc::Update() {
    // Exactly one changed row means success; zero rows means the Id no longer exists.
    return DB.ExecSQL(QStringLiteral("update doc set Title=:Title,[Note]=:Note where Id=:Id"),
               {DBParam(QStringLiteral("Title"), Title), DBParam(QStringLiteral("Note"), Note),
                DBParam(QStringLiteral("Id"), Id)}) == 1;
}

void TDoc::Delete() {
    DB.ExecSQL(QStringLiteral("delete from doc where Id=:Id"), {DBParam(QStringLiteral("Id"), Id)});
}

void TDoc::SaveAs(const QString& path) const {
    WriteFile(path, m_content);
}

bool TDoc::Open() const {
    // Only the file name of Source is kept, so two documents with the same file name share one
    // temporary path, and the later one replaces the earlier copy.
    const QString path = QDir(GetTempDir()).filePath(FileNamePart(Source));
    WriteFile(path, m_content);
    // WriteFile throws before this point when the copy cannot be written, so OpenAttachment only
    // ever sees a complete file.
    return OpenAttachment(path);
}
