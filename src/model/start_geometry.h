#pragma once

#include <QtGlobal>

// The main window's size and place at start-up, from the stored sizes, the scaling setting and
// the screen. The stored values are 16-bit as they are stored; left and top may be negative.
struct StartGeometryInput {
    quint16 storedWidth = 880;
    quint16 storedHeight = 550;
    bool scaling = false;
    quint8 scalePercent = 0;
    quint16 screenWidth = 0;
    quint16 workAreaWidth = 0; // 0 when no screen is known
    quint16 workAreaHeight = 0;
    quint16 menuBarHeight = 0;
    // Where the screen and its work area lie on the desktop; a panel above or beside the work
    // area moves it off the screen's corner.
    int screenLeft = 0;
    int workAreaLeft = 0;
    int workAreaTop = 0;
    // The frame the window system draws around the window, title bar included; 0 where it draws
    // none or has not said.
    int frameLeft = 0;
    int frameTop = 0;
    int frameRight = 0;
    int frameBottom = 0;
};

struct StartGeometry {
    // The size the window is meant to have: the stored one, or the scaled one. The stored sizes
    // stay as they are; only a layout change replaces them.
    quint16 intendedWidth = 0;
    quint16 intendedHeight = 0;
    // The size the window is shown with, frame not included: the kept one, bounded to what the
    // layout needs and to the work area.
    int width = 0;
    int height = 0;
    // The top-left corner of the frame.
    int left = 0;
    int top = 0;
};

constexpr quint16 kTopBarHeight = 58;
constexpr quint16 kButtonTop = 8;
constexpr quint16 kPaneGap = 3;
// The smallest window the layout works in: the left pane at the narrowest width a drag leaves
// it, the right pane beside it as wide (1 + 280 + 19 + 280), and under the menu bar a client as
// high as the bars are built. A work area smaller still bounds it further.
constexpr quint16 kMinWindowWidth = 580;
constexpr quint16 kMinClientHeight = 240;

StartGeometry computeStartGeometry(const StartGeometryInput &in);
// Rounds x / 2 to the nearest integer, halves to the even neighbour.
int halfRoundEven(int x);
