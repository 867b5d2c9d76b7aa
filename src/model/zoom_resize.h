#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

// The arithmetic of resizing a picture with the mouse in the zoom window.

// The bands within this many pixels of the picture's right and bottom edges show the drag
// pointer.
constexpr int kResizeBandWidth = 20;
// A released size must stay below this on both sides.
constexpr int kReleasedSideLimit = 65536;

// Where the bands begin, in the picture's own coordinates.
struct ResizeBand {
    int rightLimit = 0;
    int bottomLimit = 0;
};

ResizeBand resizeBand(QSize picture);
// Beyond the right limit or beyond the bottom limit.
bool inResizeBand(const ResizeBand &band, QPoint point);
// Not left of the right limit and not above the bottom limit.
bool inCornerSquare(const ResizeBand &band, QPoint point);

// numerator / denominator rounded to the nearest integer, halves to the even neighbour; the
// denominator is positive.
qint64 roundHalfToEven(qint64 numerator, qint64 denominator);

// The size a release at point gives a picture of the current size: the point itself, or with
// keepProportions its X and the height that keeps the picture's proportions. None when a side
// comes out 0 or less, or 65536 or more.
std::optional<QSize> releasedSize(QSize current, QPoint point, bool keepProportions);
