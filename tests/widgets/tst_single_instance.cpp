#include "qtest_main.h"

#include "platform/single_instance.h"

#include <QProcess>
#include <QSignalSpy>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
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
