// The yardstick for the start-up benchmark: a plain Qt main window with a menu, nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Bare"));
    w.menuBar()->addMenu(QStringLiteral("Menu"))->addAction(QStringLiteral("Item"));
    w.resize(880, 550);
    w.show();
    return app.exec();
}
