#pragma once

#include <QtGlobal>

// The main window's size and place at start-up, from the stored sizes, the scaling setting and
// the screen. The stored values are 16-bit as they are stored; left and top may be negative.
struct StartGeometryInput {
    quint16 form_width = 880;
    quint16 h_form = 550;
    bool yes_mash = false;
    quint8 edit_up = 0;
    quint16 screen_width = 0;
    quint16 work_area_width = 0; // 0 when no screen is known
    quint16 work_area_height = 0;
    quint16 menu_bar_height = 0;
    // Where the screen and its work area lie on the desktop; a panel above or beside the work
    // area moves it off the screen's corner.
    int screen_left = 0;
    int work_area_left = 0;
    int work_area_top = 0;
    // The frame the window system draws around the window, title bar included; 0 where it draws
    // none or has not said.
    int frame_left = 0;
    int frame_top = 0;
    int frame_right = 0;
    int frame_bottom = 0;
};

struct StartGeometry {
    // The size the window is meant to have: the stored one, or the scaled one. The stored sizes
    // stay as they are; only a layout change replaces them.
    quint16 form_width = 0;
    quint16 h_form = 0;
    // The size the window is shown with, frame not included: the kept one, bounded to what the
    // layout needs and to the work area.
    int width = 0;
    int height = 0;
    // The top-left corner of the frame.
    int left = 0;
    int top = 0;
};

constexpr quint16 top_bar_height = 58;
constexpr quint16 button_top = 8;
constexpr quint16 pane_gap = 3;
// The smallest window the layout works in: the left pane at the narrowest width a drag leaves
// it, the right pane beside it as wide (1 + 280 + 19 + 280), and under the menu bar a client as
// high as the bars are built. A work area smaller still bounds it further.
constexpr quint16 min_form_width = 580;
constexpr quint16 min_client_height = 240;

StartGeometry computeStartGeometry(const StartGeometryInput &in);
// Rounds x / 2 to the nearest integer, halves to the even neighbour.
int halfRoundEven(int x);
