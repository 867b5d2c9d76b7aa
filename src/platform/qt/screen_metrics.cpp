/*
 * Measures the primary screen, a menu bar and a window's frame through Qt, which needs a running
 * QApplication because a widget is built to measure.
 */
#include "platform/qt/screen_metrics.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

ScreenMetrics readScreenMetrics()
{
    ScreenMetrics m;
    // Without a primary screen the sizes and offsets stay 0.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        const QRect work = screen->availableGeometry();
        // Clamped before narrowing: 70000 becomes 65535 instead of wrapping to 4464.
        m.screen_width = quint16(qBound(0, whole.width(), 65535));
        m.work_area_width = quint16(qBound(0, work.width(), 65535));
        m.work_area_height = quint16(qBound(0, work.height(), 65535));
        m.screen_left = whole.x();
        m.work_area_left = work.x();
        m.work_area_top = work.y();
    }
    // Never shown; the one entry gives the size hint an item's height.
    QMenuBar probe;
    probe.addMenu(QStringLiteral("W"));
    m.menu_bar_height = quint16(qBound(0, probe.sizeHint().height(), 65535));
    return m;
}

QMargins windowFrameMargins(QWidget &window)
{
    window.winId();
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}
