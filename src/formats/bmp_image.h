#pragma once

#include "formats/raw_image.h"
#include "formats/read_problem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The decoded pixels one picture may take, and all the pictures of one picture file together:
// a small file of low bit depth must not claim gigabytes of memory.
struct PictureLimits {
    qint64 pixels = 100'000'000;
    qint64 filePixels = 250'000'000;
};

// One BMP picture, file header included, found at the start of a stream of bytes.
struct BmpImage {
    RawImage image;       // alpha set when the picture carries alpha
    qint64 size = 0;      // bytes the picture takes in the stream
    QSize pixelSize;      // width and height from the header, also when only measured
    ReadProblem problem;  // why no picture could be taken; unset on success
};

// Takes the picture's length from the file header's size, or from what the info header implies
// when that size is zero or does not fit. Reads 1, 4 and 8 bits with a palette, 16, 24 and 32 bits,
// uncompressed or with bit fields, rows bottom-up or top-down. The fourth byte of a 32-bit pixel
// is alpha unless it is zero throughout the picture (then it is only padding). A picture of more
// than maxPixels is refused from its header alone.
BmpImage readBmpImage(QByteArrayView data, qint64 maxPixels = PictureLimits().pixels);
// Finds the picture's length as readBmpImage does, without decoding it; the image stays null.
BmpImage measureBmpImage(QByteArrayView data, qint64 maxPixels = PictureLimits().pixels);
