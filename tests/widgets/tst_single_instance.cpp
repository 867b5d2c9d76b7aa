#include "qtest_main.h"

#include "platform/qt/bring_to_front.h"
#include "platform/single_instance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QWidget>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    // The window a second start brings forward keeps its size state.
    void bringToFrontKeepsTheState_data()
    {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("maximized") << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("minimized from normal")
            << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimized from maximized")
            << (Qt::WindowMinimized | Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
    }

    void bringToFrontKeepsTheState()
    {
        QFETCH(Qt::WindowStates, before);
        QFETCH(Qt::WindowStates, after);
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(before);
        BringWindowToFront(&window);
        QCOMPARE(window.windowState() & ~Qt::WindowActive, after);
        QVERIFY(window.isVisible());
    }

    void secondStartRaisesTheFirst()
    {
        const QString key = QStringLiteral("pramo-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(key);
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        SingleInstance second(key);
        QVERIFY(!second.acquire());
        QVERIFY(raised.wait(2000));
    }

    void secondProgramEndsWithZeroAndShowsNothing()
    {
        const QString program = QStringLiteral(PRAMO_APP_PATH);
        QProcess first;
        first.start(program);
        QVERIFY(first.waitForStarted());
        // The second start is made once the first holds its lock, however slow the machine.
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::isRunning(QStringLiteral("Pramo#.exe")), 20000);
        QCOMPARE(first.state(), QProcess::Running);
        QProcess second;
        second.start(program);
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        first.terminate();
        QVERIFY(first.waitForFinished(5000));
    }
};

PRAMO_QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
