/*
 * Reads, shows and writes single pictures. ReadPicture is the shared decoder: it raises Qt's
 * allocation limit once, checks the header size against MaxPicturePixels before decoding, and can
 * shrink the picture while reading. ChoosePictureFile goes through a replaceable chooser kept in a
 * function-local static and falls back to the Qt file dialogs when none is set. TImageDlgFrm ties
 * these together: its tool bar actions pick a file, load it through ReadPicture into m_picture and
 * m_ext, write it in the format its extension names, or clear it.
 */
#include "ImageDlgFrm.h"

#include "platform/Exceptions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// One static shared by SetPictureFileChooser and ChoosePictureFile; an empty std::function means
// the Qt dialogs are used.
PictureFileChooser& Chooser() {
    static PictureFileChooser chooser;
    return chooser;
}

// The format a picture keeps when written, known from its extension.
QByteArray FormatOf(const QString& ext) {
    // Takes the extension with or without its dot and in any case, so ".JPEG" and "jpeg" both give
    // "jpg". Anything other than jpg, jpeg, png, bmp or ico gives an empty format, which
    // SaveToFile treats as unknown.
    const QString suffix = ext.startsWith(u'.') ? ext.mid(1).toLower() : ext.toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") return "jpg";
    if (suffix == u"png" || suffix == u"bmp" || suffix == u"ico") return suffix.toLatin1();
    return {};
}

// Qt refuses pictures over 128 MB; MaxPicturePixels is the limit that counts, at up to eight
// bytes a pixel.
constexpr int kAllocationLimitMb = 1024;

} // namespace

QImage ReadPicture(QIODevice* device, const QByteArray& format, const QSize& bound) {
    // The static initializer makes the limit change run once per process, before the first reader
    // is built.
    static const bool raised = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMb);
        return true;
    }();
    Q_UNUSED(raised);
    QImageReader reader(device, format);
    // With no format given, the reader decides from the bytes rather than the device's name.
    reader.setDecideFormatFromContent(format.isEmpty());
    // size() reads only the header, so an oversized picture is refused before pixel memory is
    // taken. The qint64 cast keeps 50000×50000 from overflowing int. An unreadable header gives
    // -1×-1, whose product 1 passes, and read() then returns a null image.
    const QSize size = reader.size();
    if (qint64(size.width()) * size.height() > MaxPicturePixels)
        throw Exception(QStringLiteral("图片太大 (%1×%2), 最多 1.2 亿像素.")
                            .arg(size.width())
                            .arg(size.height()));
    // Only shrinks. A 4000×3000 picture with bound 800×800 is read at 800×600. expandedTo stops a
    // 10000×1 picture from scaling to 800×0.
    if (bound.isValid() && size.isValid() &&
        (size.width() > bound.width() || size.height() > bound.height()))
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

PictureFileChooser SetPictureFileChooser(PictureFileChooser chooser) {
    // Hands back the previous chooser so a test can restore it.
    return std::exchange(Chooser(), std::move(chooser));
}

QString ChoosePictureFile(QWidget* parent, PictureFileMode mode, const QString& filter) {
    if (Chooser()) return Chooser()(parent, mode, filter);
    return mode == PictureFileMode::Open
               ? QFileDialog::getOpenFileName(parent, QString(), QString(), filter)
               : QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
}

const QString TImageDlgFrm::PictureFilter =
    QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");

TImageDlgFrm::TImageDlgFrm(QWidget* parent)
    : TaFrm(parent), m_box(new QScrollArea(this)), m_image(new QLabel),
      m_load(new QAction(QStringLiteral("载入    "), this)),
      m_save(new QAction(QStringLiteral("输出"), this)),
      m_clear(new QAction(QStringLiteral("清除"), this)),
      m_cancel(new QAction(QStringLiteral("取消"), this)),
      m_ok(new QAction(QStringLiteral("确定"), this)) {
    setWindowTitle(QStringLiteral("图像"));
    resize(400, 300);
    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({m_load, m_save, m_clear});
    tools->addSeparator();
    tools->addActions({m_cancel, m_ok});

    // With scroll bars off, SetPicture grows the window to fit the picture instead, up to the
    // screen.
    m_box->setBackgroundRole(QPalette::Base);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setWidget(m_image);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_box, 1);

    connect(m_load, &QAction::triggered, this, &TImageDlgFrm::LoadClick);
    connect(m_save, &QAction::triggered, this, &TImageDlgFrm::SaveClick);
    connect(m_clear, &QAction::triggered, this, &TImageDlgFrm::ClearClick);
    connect(m_cancel, &QAction::triggered, this, &QDialog::reject);
    connect(m_ok, &QAction::triggered, this, &QDialog::accept);
}

void TImageDlgFrm::SetPicture(const QImage& picture) {
    m_picture = picture;
    // adjustSize sizes the label to the new pixmap; a null picture shrinks it to empty and returns
    // before any resize.
    m_image->setPixmap(QPixmap::fromImage(picture));
    m_image->adjustSize();
    if (picture.isNull()) return;
    const QSize room = screen()->availableGeometry().size();
    // Grows but never shrinks. For a 400-wide window, a 1000-wide picture and 1920 pixels of room,
    // the width becomes max(400, min(1030, 1920)) = 1030. Height works the same way with its own
    // extra room.
    if (width() < picture.width())
        resize(std::max(width(), std::min(picture.width() + 30, room.width())), height());
    if (height() - 50 < picture.height())
        resize(width(), std::max(height(), std::min(picture.height() + 100, room.height())));
}

void TImageDlgFrm::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    const QString name = QDir::toNativeSeparators(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法读取文件 %1:\r\n%2").arg(name, file.errorString()));
    // The whole picture is read, its format taken from content; any throw here comes before
    // m_picture or m_ext change.
    const QImage picture = ReadPicture(&file, {});
    if (picture.isNull()) throw Exception(QStringLiteral("无法读取图片文件 %1.").arg(name));
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Stored with its dot, so "photo.JPG" gives ".jpg"; a file without a suffix gives empty.
    m_ext = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
    SetPicture(picture);
}

void TImageDlgFrm::SaveToFile(const QString& fileName) const {
    if (m_picture.isNull()) return;
    // The format comes from the picture's own extension first, then the target name's, then PNG. A
    // picture loaded from a .jpg and saved as x.png is still written as JPEG under that name.
    QByteArray format = FormatOf(m_ext);
    if (format.isEmpty()) format = FormatOf(QFileInfo(fileName).suffix());
    if (format.isEmpty()) format = "png";
    QImageWriter writer(fileName, format);
    // A write failure, such as a bad path, raises with the writer's own message.
    if (!writer.write(m_picture)) throw Exception(writer.errorString());
}

void TImageDlgFrm::LoadClick() {
    const QString name = ChoosePictureFile(this, PictureFileMode::Open, PictureFilter);
    // An empty name means the chooser was cancelled, and nothing is loaded.
    if (!name.isEmpty()) LoadFromFile(name);
}

void TImageDlgFrm::SaveClick() {
    const QString name = ChoosePictureFile(this, PictureFileMode::Save, PictureFilter);
    if (!name.isEmpty()) SaveToFile(name);
}

void TImageDlgFrm::ClearClick() {
    SetPicture(QImage());
}
