#pragma once

#include <QImage>
#include <QString>

// A QR code holding the text as it stands (UTF-8), black modules on white with the quiet zone
// scanners need; a null image when the text cannot be encoded.
QImage QrImage(const QString& text, int moduleSize = 8);
