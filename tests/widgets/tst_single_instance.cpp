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
#include <QFileInfo>
#include <QLocalSocket>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// XDG_RUNTIME_DIR points at a folder of the test's own while the object lives.
class OwnRuntimeFolder {
public:
    OwnRuntimeFolder() : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~OwnRuntimeFolder()
    {
        if (m_saved.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_saved);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

QString testKey() { return QStringLiteral("pramo-test-%1").arg(QCoreApplication::applicationPid()); }

} // namespace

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

    // Another user cannot make the socket first: it lives in the user's own runtime folder, and
    // only its owner may connect.
    void theSocketIsTheUsersOwn()
    {
        OwnRuntimeFolder runtime;
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        QVERIFY(first.isListening());
        const QString socket = SingleInstance::socketPath(testKey());
        QCOMPARE(QFileInfo(socket).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(socket).constData(), &st), 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        QCOMPARE(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
    }

    // Without XDG_RUNTIME_DIR the runtime folder is runtime-USER in the temporary folder, which
    // another user may have made first: then there is no private folder, the program runs alone
    // and says that nothing listens.
    void anotherUsersRuntimeFolderIsNotUsed()
    {
        OwnRuntimeFolder runtime;
        qunsetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(runtime.path()));
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTemp); });
        const QString taken = QDir(runtime.path()).filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
        QVERIFY(QDir().mkdir(taken));
        QVERIFY(QFile::setPermissions(taken, QFileDevice::Permissions(0x7777)));
        const uid_t someoneElse = ::geteuid() == 65534 ? 65533 : 65534;
        if (::chown(QFile::encodeName(taken).constData(), someoneElse, gid_t(-1)) != 0)
            QSKIP("Only root can give a folder to another user");
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        QVERIFY(!first.isListening());
        QVERIFY(!first.notListeningReason().isEmpty());
        QCOMPARE(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList({QFileInfo(taken).fileName()}));
    }

    // A listen that fails (here a folder holds the socket's name) leaves the program running,
    // and says so.
    void aFailedListenIsSaid()
    {
        OwnRuntimeFolder runtime;
        QVERIFY(QDir().mkpath(SingleInstance::socketPath(testKey()) + QStringLiteral("/x")));
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        QVERIFY(!first.isListening());
        QVERIFY(first.notListeningReason().contains(SingleInstance::socketPath(testKey())));
    }

    // No more than the bound of connections are held while they wait for a request.
    void openConnectionsAreBounded()
    {
        OwnRuntimeFolder runtime;
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        first.setIdleLimit(600000);
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        int dropped = 0;
        for (int i = 0; i < SingleInstance::kOpenConnectionLimit + 3; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            connect(clients.back().get(), &QLocalSocket::disconnected, this, [&dropped] { ++dropped; });
            clients.back()->connectToServer(SingleInstance::socketPath(testKey()));
            QVERIFY(clients.back()->waitForConnected(2000));
        }
        QTRY_COMPARE_WITH_TIMEOUT(dropped, 3, 10000);
        QTest::qWait(200);
        QCOMPARE(dropped, 3);
    }

    // A client that says nothing is dropped after the idle limit; a later start is still heard.
    void idleConnectionsAreClosed()
    {
        OwnRuntimeFolder runtime;
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        first.setIdleLimit(100);
        QLocalSocket idle;
        QSignalSpy idleDropped(&idle, &QLocalSocket::disconnected);
        idle.connectToServer(SingleInstance::socketPath(testKey()));
        QVERIFY(idle.waitForConnected(2000));
        QVERIFY(idleDropped.wait(10000));

        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        SingleInstance second(testKey());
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
