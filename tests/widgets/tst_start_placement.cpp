#include "common/test_env.h"
#include "helpers/test_window.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The main window's first place on a small screen at twice the scale: 1366 x 768 pixels, 683 x
// 384 of the window's own, less than the window's first size.
class StartPlacementTest : public QObject {
    Q_OBJECT
private slots:
    // The whole frame lies inside the work area, so the title bar and the menu are on screen.
    void frameStartsInsideTheWorkArea()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        ScriptedDialogs dialogs;
        setDialogs(&dialogs);
        settings() = SettingsFile();
        auto w = makeMainWindow(dialogs);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect work = w->screen()->availableGeometry();
        QCOMPARE(work, QRect(0, 0, 683, 384));
        QVERIFY2(work.contains(w->frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                                   .arg(w->frameGeometry().x())
                                                                   .arg(w->frameGeometry().y())
                                                                   .arg(w->frameGeometry().width())
                                                                   .arg(w->frameGeometry().height())));
        QVERIFY(work.contains(w->menuBar()->mapToGlobal(QPoint(0, 0))));
        // As large as the work area holds with the frame around it.
        QCOMPARE(w->frameGeometry().size(), work.size());
        setDialogs(nullptr);
    }
};

int main(int argc, char **argv)
{
    static QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("screens.json"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768}]})") <= 0)
        return 1;
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    qputenv("QT_SCALE_FACTOR", "2");
    testenv::prepareProcess();
    QApplication app(argc, argv);
    StartPlacementTest tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_start_placement.moc"
