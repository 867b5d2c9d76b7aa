#include "qtest_main.h"

#include "platform/qt/bring_to_front.h"
#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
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
        bringWindowToFront(&window);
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
        // A runtime folder of its own: no other running copy can hold the lock or the socket,
        // so the first start below must be the owner.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const auto restore = qScopeGuard([&] {
            if (savedRuntime.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", savedRuntime);
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QTemporaryDir home;
        env.insert(QStringLiteral("PRAMO_HOME"), home.path());

        const QString program = QStringLiteral(PRAMO_APP_PATH);
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program);
        QVERIFY(first.waitForStarted());
        // The second start is made once the first holds its lock, however slow the machine.
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::isRunning(QStringLiteral("Pramo#.exe")), 20000);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(lockOwner(runtime.path()), first.processId());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program);
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(lockOwner(runtime.path()), first.processId());
        first.terminate();
        QVERIFY(first.waitForFinished(5000));
    }

private:
    // The process that holds the one lock file in the runtime folder, or 0.
    static qint64 lockOwner(const QString &runtime)
    {
        const QStringList locks = QDir(runtime).entryList({QStringLiteral("pramo-*.lock")}, QDir::Files);
        if (locks.size() != 1)
            return 0;
        QLockFile lock(QDir(runtime).filePath(locks.first()));
        qint64 pid = 0;
        QString host, app;
        return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
    }
};

PRAMO_QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
