#pragma once

#include <QByteArray>
#include <QImage>

// 24 bits bottom-up; 32 bits with an alpha field when the picture has a transparent pixel.
// An empty array for a null image.
QByteArray writeBmpImage(const QImage &image);
