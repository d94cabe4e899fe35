/*
 * The photos page of the detail panel: it shows the current machine's stored pictures as frames in
 * an image box, with an Add button and context menus to add, open, rename and delete them.
 * SetAssetId loads the machine's image rows through m_images, and Rebuild turns each row into a
 * frame holding a reduced picture, its subject, its extension and its row Id as the frame's Tag.
 * Rename, delete and replace hand that Tag back to m_images to name the row. Adding, deleting and
 * replacing first check the operator's right.
 */
#include "AssetPhotosFra.h"

#include "AttachmentFiles.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/ImageDlgFrm.h"
#include "ui/jtImageBox.h"
#include "ui/jtPopupMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rights checked before adding, deleting and replacing a picture.
constexpr int kAddRight = 113;
constexpr int kDeleteRight = 112;
constexpr int kReplaceRight = 114;
// Longest picture name the name box accepts.
constexpr int kNameSize = 30;
// The strip shows reduced pictures; only the picture window reads one whole.
const QSize kKept(TjtPhoto::KeptSide, TjtPhoto::KeptSide);

} // namespace

// The open-file filter; its first entry takes every accepted kind at once.
const QString TAssetPhotosFra::PictureFilter = QStringLiteral(
    "图片文件 (*.jpg *.jpeg *.bmp *.ico *.JPG *.JPEG *.BMP *.ICO);;"
    "JPEG Image File (*.jpg *.JPG);;JPEG Image File (*.jpeg *.JPEG);;Bitmaps (*.bmp *.BMP);;"
    "Icons (*.ico *.ICO)");

TAssetPhotosFra::TAssetPhotosFra(QWidget* parent)
    : TAssetPageFra(parent), m_box(new TjtImageBox(this)),
      m_addButton(new QPushButton(QStringLiteral("添加"), this)),
      m_open(new QAction(QStringLiteral("打开"), this)),
      m_add(new QAction(QStringLiteral("添加"), this)),
      m_rename(new QAction(QStringLiteral("重命名"), this)),
      m_delete(new QAction(QStringLiteral("删除"), this)) {
    setObjectName(QStringLiteral("AssetPhotosFra"));
    TjtPopupMenu* items = m_box->ItemMenu();
    items->addAction(m_open);
    items->addSeparator();
    items->addAction(m_add);
    items->addAction(m_rename);
    items->addSeparator();
    items->addAction(m_delete);
    // The same add action sits in the background menu, so a right click on an empty part of the
    // box can add as well.
    m_box->BackgroundMenu()->addAction(m_add);

    // Keeps Enter pressed in a dialog holding this page from pressing Add.
    m_addButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_box, 1);

    connect(m_addButton, &QPushButton::clicked, this, &TAssetPhotosFra::AddClick);
    connect(m_add, &QAction::triggered, this, &TAssetPhotosFra::AddClick);
    connect(m_open, &QAction::triggered, this, &TAssetPhotosFra::OpenClick);
    connect(m_rename, &QAction::triggered, this, &TAssetPhotosFra::RenameClick);
    connect(m_delete, &QAction::triggered, this, &TAssetPhotosFra::DeleteClick);
    connect(m_box, &TjtImageBox::OnPhotoDblClick, this, &TAssetPhotosFra::OpenPhoto);
}

void TAssetPhotosFra::SetAssetId(int id) {
    // The same Id keeps the frames as they are; ForgetAsset sets an Id no machine has, so the next
    // call reloads.
    if (id == AssetId()) return;
    try {
        m_images.OpenByAsset(id);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the page stays empty.
    }
    // Runs even after an abort, so the frames of the previous machine are cleared.
    Rebuild();
    TAssetPageFra::SetAssetId(id);
}

// A photo whose picture cannot be built still gets its frame and name, empty, so that it can
// be replaced or deleted rather than lie unseen in the database.
void TAssetPhotosFra::Rebuild() {
    m_box->ClearImages();
    DataSet& data = m_images.Query();
    // An inactive query leaves the box empty.
    if (!data.Active()) return;
    for (data.First(); !data.Eof(); data.Next()) {
        QImage picture;
        try {
            picture = m_images.Photo(kKept);
        } catch (const Exception&) {
            picture = QImage();
        }
        m_box->AddImage(picture, m_images.SubjectFld->AsString(), m_images.IdFld->AsInteger(),
                        m_images.ExtFld->AsString());
    }
    m_box->Arrange();
}

// Name in and out: it starts the box and receives the typed value; false on cancel, leaving the
// name unchanged.
bool TAssetPhotosFra::AskName(QString& name) {
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("InputBox1"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(QStringLiteral("提示"));
    box.setLabelText(QStringLiteral("请输入图片名称"));
    box.setTextValue(name);
    // The input dialog's own line edit is looked up to cap the name at kNameSize characters.
    if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(kNameSize);
    if (box.exec() != QDialog::Accepted) return false;
    name = box.textValue();
    return true;
}

void TAssetPhotosFra::AddClick() {
    // An Id of 0 or below names no stored machine (-1 none, -2 forgotten), so there is nothing to
    // attach to.
    if (!CurrentOperator.CheckRight(kAddRight, false) || AssetId() <= 0) return;
    const QString fileName = ChoosePictureFile(this, PictureFileMode::Open, PictureFilter);
    if (fileName.isEmpty()) return;
    QString name;
    if (!AskName(name)) return;
    try {
        // For example, "Pump.JPG" gives suffix "jpg" and ext ".jpg"; a file without suffix gives
        // an empty ext.
        const QString suffix = QFileInfo(fileName).suffix().toLower();
        const QString ext = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
        const QByteArray bytes = ReadAttachment(fileName);
        // Decoding before storing refuses a file that is no picture before anything is written.
        const QImage picture = DecodePicture(bytes, ext, kKept);
        if (picture.isNull())
            throw Exception(
                QStringLiteral("无法读取图片文件 %1.").arg(QFileInfo(fileName).fileName()));
        // The new row's Id becomes the frame's Tag; the frame is added directly instead of
        // rebuilding the strip.
        const int id = m_images.AddPhoto(AssetId(), ext, bytes, name);
        m_box->AddImage(picture, name, id, ext);
        m_box->Arrange();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TAssetPhotosFra::RenameClick() {
    TjtPhoto* photo = m_box->SelectedPhoto();
    if (!photo) return;
    QString name = photo->Caption();
    if (!AskName(name)) return;
    try {
        // The caption changes only when Rename reports success.
        if (m_images.Rename(photo->Tag(), name)) photo->SetCaption(name);
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TAssetPhotosFra::DeleteClick() {
    TjtPhoto* photo = m_box->SelectedPhoto();
    if (!photo || !CurrentOperator.CheckRight(kDeleteRight, false)) return;
    if (!ConfirmDelete(QStringLiteral("该图片"))) return;
    try {
        m_images.DeletePhoto(photo->Tag());
    } catch (const Exception& e) {
        ShowError(e);
    }
    // Rebuilt even when the delete failed, so the strip shows the rows as stored.
    Rebuild();
}

void TAssetPhotosFra::OpenClick() {
    OpenPhoto(m_box->SelectedPhoto());
}

void TAssetPhotosFra::OpenPhoto(TjtPhoto* photo) {
    // Locate makes this photo's row current, which Photo, ExtFld and PhotoFld below then read;
    // Photo without a size reads the whole picture.
    if (!photo || !m_images.Query().Locate(QStringLiteral("Id"), photo->Tag())) return;
    QImage shown;
    try {
        shown = m_images.Photo();
    } catch (const Exception&) {
        // Shown empty, as in the strip, so that it can be replaced.
    }
    const QString storedExt = m_images.ExtFld->AsString();
    TImageDlgFrm dialog(this);
    dialog.SetPicture(shown);
    dialog.SetExt(storedExt);
    // A missing replace right or a failed save reopens the picture window; only Cancel or a
    // successful save ends the loop.
    while (dialog.exec() == QDialog::Accepted) {
        if (!CurrentOperator.CheckRight(kReplaceRight, false)) continue;
        try {
            // An untouched picture keeps its stored bytes rather than being encoded again.
            const bool untouched = dialog.Picture() == shown && dialog.Ext() == storedExt;
            const QByteArray bytes = untouched ? m_images.PhotoFld->AsBytes()
                                               : PictureBytes(dialog.Picture(), dialog.Ext());
            m_images.ReplacePhoto(photo->Tag(), dialog.Ext(), bytes);
            photo->SetPicture(dialog.Picture());
            // An empty stored picture leaves the frame's extension as it was.
            if (!bytes.isEmpty()) photo->SetExt(dialog.Ext());
            break;
        } catch (const Exception& e) {
            ShowError(e);
        }
    }
}
