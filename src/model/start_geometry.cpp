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
    g.form_width = in.form_width;
    g.h_form = in.h_form;
    if (in.yes_mash) {
        int h = in.menu_bar_height + top_bar_height + 558;
        h = h + h * in.edit_up / 100;
        int w = 880;
        w = w + w * in.edit_up / 100;
        g.h_form = quint16(qMin(h, 65535));
        g.form_width = quint16(qMin(w, 65535));
    }
    const bool workAreaKnown = in.work_area_width > 0 && in.work_area_height > 0;
    const int frameWidth = in.frame_left + in.frame_right;
    const int frameHeight = in.frame_top + in.frame_bottom;

    // A stored size too small to show the bars would leave the window unusable, and one the work
    // area cannot hold would put the frame's edges, or its title bar and menu, out of reach: the
    // layout's minimum, then the work area, bound it.
    g.width = qMax(int(g.form_width), int(min_form_width));
    g.height = qMax(int(g.h_form), int(in.menu_bar_height) + int(min_client_height));
    if (workAreaKnown) {
        g.width = qMax(1, qMin(g.width, int(in.work_area_width) - frameWidth));
        g.height = qMax(1, qMin(g.height, int(in.work_area_height) - frameHeight));
    }

    // Each place is one real expression rounded once: screen/2 - width/2 is (screen - width) / 2,
    // and work/2 - height/2 - menu bar is (work - height - 2 * menu bar) / 2. Rounding the half
    // first and taking the menu bar off afterwards would be a pixel off for an odd menu bar.
    g.left = in.screen_left + halfRoundEven(int(in.screen_width) - g.width);
    g.top = in.work_area_top + halfRoundEven(int(in.work_area_height) - g.height - 2 * int(in.menu_bar_height));
    if (workAreaKnown) {
        g.left = keepInside(g.left, g.width + frameWidth, in.work_area_left, in.work_area_width);
        g.top = keepInside(g.top, g.height + frameHeight, in.work_area_top, in.work_area_height);
    }
    return g;
}
