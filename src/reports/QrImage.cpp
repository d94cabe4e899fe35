/*
 * Encodes text with libqrencode and paints the resulting module matrix into a QImage, one square
 * of moduleSize pixels per module, inside a white border.
 */
#include "QrImage.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {
// The quiet zone is four modules wide on every side.
constexpr int kQuietModules = 4;
} // namespace

QImage QrImage(const QString& text, int moduleSize) {
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    // Text the library cannot encode, such as text too long for any version, gives a null image.
    if (!code) return QImage();
    const int modules = code->width;
    // For 21 modules and the default size of 8: (21 + 2 × 4) × 8 = 232 pixels a side.
    const int side = (modules + 2 * kQuietModules) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + kQuietModules) * moduleSize, (y + kQuietModules) * moduleSize, moduleSize,
                                 moduleSize, Qt::black);
    return image;
}
