#include "model/start_geometry.h"

int halfRoundEven(int x)
{
    // x / 2 is either whole or exactly a half: a half goes to the even neighbour.
    const int floorHalf = x >= 0 ? x / 2 : -((-x + 1) / 2);
    if (x % 2 == 0)
        return floorHalf;
    return (floorHalf % 2 == 0) ? floorHalf : floorHalf + 1;
}

namespace {

// The frame's start on one axis, so that the frame [start, start + extent) lies inside
// [from, from + room); a frame larger than the room keeps its start, where the menu and the
// title bar are, at the room's start.
int keepInside(int start, int extent, int from, int room)
{
    return qMax(from, qMin(start, from + room - extent));
}

} // namespace

StartGeometry computeStartGeometry(const StartGeometryInput &in)
{
    StartGeometry g;
    g.intendedWidth = in.storedWidth;
    g.intendedHeight = in.storedHeight;
    if (in.scaling) {
        int h = in.menuBarHeight + kTopBarHeight + 558;
        h = h + h * in.scalePercent / 100;
        int w = 880;
        w = w + w * in.scalePercent / 100;
        g.intendedHeight = quint16(qMin(h, 65535));
        g.intendedWidth = quint16(qMin(w, 65535));
    }
    const bool workAreaKnown = in.workAreaWidth > 0 && in.workAreaHeight > 0;
    const int frameWidth = in.frameLeft + in.frameRight;
    const int frameHeight = in.frameTop + in.frameBottom;

    // A stored size too small to show the bars would leave the window unusable, and one the work
    // area cannot hold would put the frame's edges, or its title bar and menu, out of reach: the
    // layout's minimum, then the work area, bound it.
    g.width = qMax(int(g.intendedWidth), int(kMinWindowWidth));
    g.height = qMax(int(g.intendedHeight), int(in.menuBarHeight) + int(kMinClientHeight));
    if (workAreaKnown) {
        g.width = qMax(1, qMin(g.width, int(in.workAreaWidth) - frameWidth));
        g.height = qMax(1, qMin(g.height, int(in.workAreaHeight) - frameHeight));
    }

    // Each place is one real expression rounded once: screen/2 - width/2 is (screen - width) / 2,
    // and work/2 - height/2 - menu bar is (work - height - 2 * menu bar) / 2. Rounding the half
    // first and taking the menu bar off afterwards would be a pixel off for an odd menu bar.
    g.left = in.screenLeft + halfRoundEven(int(in.screenWidth) - g.width);
    g.top = in.workAreaTop + halfRoundEven(int(in.workAreaHeight) - g.height - 2 * int(in.menuBarHeight));
    if (workAreaKnown) {
        g.left = keepInside(g.left, g.width + frameWidth, in.workAreaLeft, in.workAreaWidth);
        g.top = keepInside(g.top, g.height + frameHeight, in.workAreaTop, in.workAreaHeight);
    }
    return g;
}
