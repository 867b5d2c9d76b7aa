#pragma once

#include <QImage>

// Sides beyond this are refused: picture sizes travel as 16-bit unsigned numbers.
constexpr int kMaxPictureSide = 65535;
// And so is an area beyond this (1 GiB at four bytes a pixel), long before memory runs out.
constexpr qint64 kMaxPicturePixels = qint64(1) << 28;

// The source redrawn at width x height with a sharp interpolating (Catmull-Rom) filter, edges
// clamped, alpha premultiplied. RGB32 for an opaque source, ARGB32_Premultiplied otherwise.
// A null image for a null source or a size that is not positive or too large.
// The output rows are shared out in bands over up to threads threads (0: one per core); every
// band computes its rows exactly as one pass over the whole picture would.
QImage resamplePicture(const QImage &source, int width, int height, int threads = 0);
