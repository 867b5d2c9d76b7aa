/*
 * Blocks in the event loop until the window's closed signal ends it with exit code 0.
 */
#include "app/program_loop.h"

#include "app/main_window.h"

#include <QApplication>

int runProgramLoop(MainWindow &window)
{
    const QMetaObject::Connection ends =
        QObject::connect(&window, &MainWindow::closed, qApp, [] { QCoreApplication::exit(0); });
    const int rc = QApplication::exec();
    QObject::disconnect(ends);
    return rc;
}
