#pragma once

#include "formats/raw_image.h"

#include <QByteArray>
#include <QString>

// Picture files without Qt Gui, so that pramo-cli exports and imports with Qt Core alone.

// The picture as PNG: 8-bit RGB, or RGBA when it carries alpha; empty for a null picture.
QByteArray writePng(const RawImage &image);
// A BMP as the image node's data file holds one: 24 bits, or 32 with alpha bit fields.
QByteArray writeBmp(const RawImage &image);

struct DecodedPicture {
    RawImage image;  // null when the bytes are no picture that can be read
    QString problem; // why not, in English
};
// PNG, JPEG, GIF (its first frame) or BMP; a picture beyond maxPixels is refused from its header.
DecodedPicture decodePicture(const QByteArray &bytes, qint64 maxPixels = 100'000'000);
