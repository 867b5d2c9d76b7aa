#include "model/start_geometry.h"

int halfRoundEven(int x)
{
    // x / 2 is either whole or exactly a half: a half goes to the even neighbour.
    const int floorHalf = x >= 0 ? x / 2 : -((-x + 1) / 2);
    if (x % 2 == 0)
        return floorHalf;
    return (floorHalf % 2 == 0) ? floorHalf : floorHalf + 1;
}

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
    // A stored size the screen cannot hold, or one too small to show the bars, would leave the
    // window unusable; the layout's minimum wins over a screen smaller still.
    g.width = int(g.form_width);
    g.height = int(g.h_form);
    if (in.work_area_width > 0 && in.work_area_height > 0) {
        g.width = qMin(g.width, int(in.work_area_width));
        g.height = qMin(g.height, int(in.work_area_height));
    }
    g.width = qMax(g.width, int(min_form_width));
    g.height = qMax(g.height, int(in.menu_bar_height) + int(min_client_height));

    // Each place is one real expression rounded once: screen/2 - width/2 is (screen - width) / 2,
    // and work/2 - height/2 - menu bar is (work - height - 2 * menu bar) / 2. Rounding the half
    // first and taking the menu bar off afterwards would be a pixel off for an odd menu bar.
    g.left = halfRoundEven(int(in.screen_width) - g.width);
    g.top = halfRoundEven(int(in.work_area_height) - g.height - 2 * int(in.menu_bar_height));
    return g;
}
