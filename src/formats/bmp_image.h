#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// One BMP picture, file header included, found at the start of a stream of bytes.
struct BmpImage {
    QImage image;     // Format_RGB32, or Format_ARGB32 when the picture carries alpha
    qint64 size = 0;  // bytes the picture takes in the stream
    QString error;    // why no picture could be taken; empty on success
};

// Takes the picture's length from the file header's size, or from what the info header implies
// when that size is zero or does not fit. Reads 1, 4 and 8 bits with a palette, 16, 24 and 32 bits,
// uncompressed or with bit fields, rows bottom-up or top-down. The fourth byte of a 32-bit pixel
// is alpha unless it is zero throughout the picture (then it is only padding).
BmpImage ReadBmpImage(QByteArrayView data);
// Finds the picture's length as ReadBmpImage does, without decoding it; the image stays null.
BmpImage MeasureBmpImage(QByteArrayView data);
// 24 bits bottom-up; 32 bits with an alpha field when the picture has a transparent pixel.
// An empty array for a null image.
QByteArray WriteBmpImage(const QImage &image);
