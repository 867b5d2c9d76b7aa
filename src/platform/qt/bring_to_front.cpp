#include "platform/qt/bring_to_front.h"

#include <QWidget>

void bringWindowToFront(QWidget *window)
{
    // Qt keeps the maximized state beside the minimized one, so clearing the minimized state
    // alone restores what the window was.
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
