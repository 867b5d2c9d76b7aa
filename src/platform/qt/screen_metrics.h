#pragma once

#include <QtGlobal>

// The screen values the window geometry is computed from, taken once at start-up.
struct ScreenMetrics {
    quint16 screen_width = 0;
    quint16 work_area_width = 0;
    quint16 work_area_height = 0;
    quint16 menu_bar_height = 0;
};

ScreenMetrics readScreenMetrics();
