/*
 * Maps file extensions to Qt picture formats and converts between picture bytes and QImage. It
 * also keeps the eqimages table and the set's in-memory rows in step. Each write method runs its
 * SQL first and then applies the same change to the query row located by Id. ReplacePhoto, Rename
 * and DeletePhoto return false without touching the database when the set is inactive or lacks the
 * Id. AddPhoto inserts the row and writes the picture inside one transaction, and removes the
 * in-memory row again if writing the picture fails.
 */
#include "EqiImageSet.h"

#include "data/Database.h"
#include "platform/Exceptions.h"
#include "ui/ImageDlgFrm.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

const QString kUnknownFormat = QStringLiteral("未知的图片格式!");

} // namespace

// Case-insensitive, and the dot is part of the extension: ".JPEG" gives "jpg", while ".png"
// raises.
QByteArray PictureFormat(const QString& ext) {
    const QString e = ext.toLower();
    if (e == u".jpg" || e == u".jpeg") return "jpg";
    if (e == u".bmp") return "bmp";
    if (e == u".ico") return "ico";
    // Metafiles are pictures of the system, though no decoder here reads them.
    if (e == u".emf" || e == u".wmf") return e.mid(1).toLatin1();
    throw Exception(kUnknownFormat);
}

QImage DecodePicture(const QByteArray& bytes, const QString& ext, const QSize& bound) {
    // The format is resolved first, so an unknown extension raises before any bytes are read.
    const QByteArray format = PictureFormat(ext);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPicture(&buffer, format, bound);
}

QByteArray PictureBytes(const QImage& picture, const QString& ext) {
    // A null picture returns empty bytes without checking the extension.
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, PictureFormat(ext));
    // A failed write raises the same message as an unknown extension.
    if (!writer.write(picture)) throw Exception(kUnknownFormat);
    return bytes;
}

TEqiImageSet::TEqiImageSet() {
    IdFld = AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
    EqiIdFld =
        AddField(FieldKind::Integer, QStringLiteral("EqiId"), -1, true, QStringLiteral("EqiId"));
    ExtFld = AddField(FieldKind::String, QStringLiteral("Ext"), 20, true, QStringLiteral("Ext"));
    SubjectFld =
        AddField(FieldKind::String, QStringLiteral("Subject"), 30, true, QStringLiteral("Subject"));
    PhotoFld =
        AddField(FieldKind::Blob, QStringLiteral("Photo"), -1, true, QStringLiteral("Photo"));
}

void TEqiImageSet::OpenByAsset(int eqiId) {
    Open(QStringLiteral("select * from eqimages where EqiId=:EqiId"),
         {DBParam(QStringLiteral("EqiId"), eqiId)});
}

int TEqiImageSet::AddPhoto(int eqiId, const QString& ext, const QByteArray& picture,
                           const QString& name) {
    // A photo row without its picture would be left behind by a failed picture write.
    TransactionGuard transaction(Database());
    // The inserted row carries only Id, EqiId and Subject; Ext and Photo are written afterwards by
    // ReplacePhoto.
    const int id =
        Database().InsertNewKey(QStringLiteral("eqimages"), QStringLiteral("Id"), [&](int key) {
            return Database().ExecSQL(
                QStringLiteral(
                    "insert into eqimages(Id, EqiId, Subject)values(:Id, :EqiId, :Subject)"),
                {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("EqiId"), eqiId),
                 DBParam(QStringLiteral("Subject"), name)});
        });
    ::DataSet& data = Query();
    // An inactive query is created empty, so a photo can be added before OpenByAsset has run.
    if (!data.Active()) data.CreateDataSet();
    data.Append();
    IdFld->SetAsInteger(id);
    EqiIdFld->SetAsInteger(eqiId);
    SubjectFld->SetAsString(name);
    data.Post();
    try {
        // ReplacePhoto finds the row just posted; an empty picture leaves Photo null.
        ReplacePhoto(id, ext, picture);
        transaction.Commit();
    } catch (...) {
        // On any exception the in-memory row is removed and the transaction is left uncommitted
        // before rethrowing.
        if (data.Locate(QStringLiteral("Id"), id)) data.Delete();
        throw;
    }
    return id;
}

bool TEqiImageSet::ReplacePhoto(int id, const QString& ext, const QByteArray& picture) {
    ::DataSet& data = Query();
    if (!data.Active() || !data.Locate(QStringLiteral("Id"), id)) return false;
    // An empty picture clears only Photo; the stored Ext is kept, both in the table and in the
    // row.
    if (picture.isEmpty())
        Database().ExecSQL(QStringLiteral("update eqimages set Photo=null where Id=:Id"),
                           {DBParam(QStringLiteral("Id"), id)});
    else
        Database().ExecSQL(
            QStringLiteral("update eqimages set Ext=:Ext, Photo=:Imagex where Id=:Id"),
            {DBParam(QStringLiteral("Ext"), ext), DBParam(QStringLiteral("Id"), id)},
            {xDBParam(QStringLiteral("Imagex"), picture)});
    // Mirrors the table update into the located row, so the set matches the table without being
    // reopened.
    data.Edit();
    if (picture.isEmpty()) {
        PhotoFld->Clear();
    } else {
        ExtFld->SetAsString(ext);
        PhotoFld->SetAsBytes(picture);
    }
    data.Post();
    return true;
}

bool TEqiImageSet::Rename(int id, const QString& name) {
    ::DataSet& data = Query();
    if (!data.Active() || !data.Locate(QStringLiteral("Id"), id)) return false;
    Database().ExecSQL(
        QStringLiteral("update eqimages set Subject=:Subject where Id=:Id"),
        {DBParam(QStringLiteral("Subject"), name), DBParam(QStringLiteral("Id"), id)});
    data.Edit();
    SubjectFld->SetAsString(name);
    data.Post();
    return true;
}

// Deletes the table row and then the in-memory row; this runs without a transaction.
bool TEqiImageSet::DeletePhoto(int id) {
    ::DataSet& data = Query();
    if (!data.Active() || !data.Locate(QStringLiteral("Id"), id)) return false;
    Database().ExecSQL(QStringLiteral("delete from eqimages where Id=:Id"),
                       {DBParam(QStringLiteral("Id"), id)});
    data.Delete();
    return true;
}

QImage TEqiImageSet::Photo(const QSize& bound) const {
    // Decodes the current row; an Ext that PictureFormat does not know raises.
    return DecodePicture(PhotoFld->AsBytes(), ExtFld->AsString(), bound);
}
