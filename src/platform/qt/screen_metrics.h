#pragma once

#include <QMargins>
#include <QtGlobal>

class QWidget;

// The screen values the window geometry is computed from, taken once at start-up.
struct ScreenMetrics {
    quint16 screen_width = 0;
    quint16 work_area_width = 0;
    quint16 work_area_height = 0;
    quint16 menu_bar_height = 0;
    // The screen's and the work area's place on the desktop.
    int screen_left = 0;
    int work_area_left = 0;
    int work_area_top = 0;
};

ScreenMetrics readScreenMetrics();

// The frame the window system puts around the top-level window, title bar included; the window is
// made native to ask. Empty where the window system draws none or says nothing before the window
// is shown.
QMargins windowFrameMargins(QWidget &window);
