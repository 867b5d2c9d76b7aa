/*
 * Reads the primary screen's sizes and takes the menu bar height from a temporary bar that is
 * never shown. Values are limited to 0..65535 to fit quint16; without a screen its three stay 0.
 */
#include "platform/qt/screen_metrics.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

ScreenMetrics readScreenMetrics()
{
    ScreenMetrics m;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        m.screen_width = quint16(qBound(0, screen->geometry().width(), 65535));
        m.work_area_width = quint16(qBound(0, screen->availableGeometry().width(), 65535));
        m.work_area_height = quint16(qBound(0, screen->availableGeometry().height(), 65535));
    }
    QMenuBar probe;
    probe.addMenu(QStringLiteral("W"));
    m.menu_bar_height = quint16(qBound(0, probe.sizeHint().height(), 65535));
    return m;
}
