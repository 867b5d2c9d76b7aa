/*
 * Works out, in whole pixels and without state, where the mouse can grab a picture and what size
 * letting go produces. resizeBand supplies the limits that both hit tests take; releasedSize uses
 * roundHalfToEven for the proportional height.
 */
#include "model/zoom_resize.h"

ResizeBand resizeBand(QSize picture)
{
    return {picture.width() - kResizeBandWidth, picture.height() - kResizeBandWidth};
}

bool inResizeBand(const ResizeBand &band, QPoint point)
{
    return point.x() > band.rightLimit || point.y() > band.bottomLimit;
}

bool inCornerSquare(const ResizeBand &band, QPoint point)
{
    // The limits themselves count here but not in inResizeBand: for a 100 by 100 picture, (80, 80)
    // is in the square yet outside the bands.
    return point.x() >= band.rightLimit && point.y() >= band.bottomLimit;
}

qint64 roundHalfToEven(qint64 numerator, qint64 denominator)
{
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    // Division truncates towards zero; bring the remainder to [0, denominator).
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const qint64 twice = 2 * remainder;
    // 5 / 2 leaves quotient 2, even, and stays 2; 7 / 2 leaves 3, odd, and becomes 4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

std::optional<QSize> releasedSize(QSize current, QPoint point, bool keepProportions)
{
    const qint64 width = point.x();
    qint64 height = point.y();
    if (keepProportions) {
        if (current.width() <= 0)
            return std::nullopt;
        // Exact in integers, so that a true half is seen as one.
        height = roundHalfToEven(qint64(current.height()) * width, current.width());
    }
    const auto fits = [](qint64 side) { return side > 0 && side < kReleasedSideLimit; };
    if (!fits(width) || !fits(height))
        return std::nullopt;
    return QSize(int(width), int(height));
}
