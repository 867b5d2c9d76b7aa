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
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The descriptors of this process that are sockets, each with whether it is closed on exec.
std::map<int, bool> openSockets()
{
    std::map<int, bool> sockets;
    for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const int fd = name.toInt();
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode))
            sockets[fd] = (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
    }
    return sockets;
}

// A listening socket at path that never accepts, with its queue filled by connections that
// wait: what a first instance looks like when it hangs. Closes them all when it goes.
class StuckServer {
public:
    explicit StuckServer(const QString &path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        m_fds.push_back(server);
        if (::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(server, 0) != 0)
            return;
        for (int i = 0; i < 16 && !m_full; ++i) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            m_fds.push_back(client);
            m_full = ::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 && errno == EAGAIN;
        }
    }
    ~StuckServer()
    {
        for (int fd : m_fds)
            ::close(fd);
    }
    // True once a connection was turned away for want of room in the queue.
    bool isFull() const { return m_full; }

private:
    std::vector<int> m_fds;
    bool m_full = false;
};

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
    // only its owner may connect, whatever the umask the program was started with.
    // The folder goes over whole, whatever its name holds; an earlier build's first instance
    // still reads the raise it looks for first.
    void secondStartWithAFolderAsksTheFirstToOpenIt_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("/home/u/Notes/Home");
        QTest::newRow("spaces and Cyrillic") << QStringLiteral("/home/u/Мои заметки/Дом и сад");
        QTest::newRow("line end and percent in a name") << QStringLiteral("/tmp/a\nopen /etc/b%0A");
        QTest::newRow("as long as a path may be") << QStringLiteral("/") + QString(2047, QChar(0x0434));
    }

    void secondStartWithAFolderAsksTheFirstToOpenIt()
    {
        QFETCH(QString, folder);
        OwnRuntimeFolder runtime;
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        QSignalSpy opened(&first, &SingleInstance::openRequested);
        SingleInstance second(testKey());
        QVERIFY(!second.acquire(folder));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), folder);
        QCOMPARE(raised.size(), 1);
    }

    void anEarlierFirstInstanceHearsTheRaiseBeforeAFolder()
    {
        OwnRuntimeFolder runtime;
        const QString socket = SingleInstance::socketPath(testKey());
        QLockFile lock(socket + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        QLocalServer earlier;
        QVERIFY(earlier.listen(socket));
        SingleInstance next(testKey());
        QVERIFY(!next.acquire(QStringLiteral("/home/u/Notes")));
        QVERIFY(earlier.waitForNewConnection(2000));
        QLocalSocket *request = earlier.nextPendingConnection();
        QByteArray said;
        while (request->waitForReadyRead(2000))
            said += request->readAll();
        said += request->readAll();
        // It read 64 bytes at most, and found "raise" in them.
        QVERIFY2(said.startsWith("raise\n"), said.constData());
    }

    void theSocketIsTheUsersOwn_data()
    {
        QTest::addColumn<int>("umask");
        QTest::newRow("usual umask") << 022;
        QTest::newRow("no umask") << 0;
    }

    void theSocketIsTheUsersOwn()
    {
        QFETCH(int, umask);
        const mode_t savedUmask = ::umask(mode_t(umask));
        const auto restoreUmask = qScopeGuard([&] { ::umask(savedUmask); });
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

    // Programs started from pramo get none of its sockets: neither the one it listens on nor a
    // connection it holds.
    void itsSocketsAreClosedOnExec()
    {
        OwnRuntimeFolder runtime;
        const std::map<int, bool> before = openSockets();
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        first.setIdleLimit(600000);
        QLocalSocket client;
        client.connectToServer(SingleInstance::socketPath(testKey()));
        QVERIFY(client.waitForConnected(2000));
        const auto added = [&before] {
            std::map<int, bool> sockets = openSockets();
            std::erase_if(sockets, [&before](const auto &socket) { return before.count(socket.first) != 0; });
            return sockets;
        };
        // The server's socket, the client's and the connection the server accepted.
        QTRY_COMPARE_WITH_TIMEOUT(added().size(), size_t(3), 10000);
        for (const auto &[fd, closedOnExec] : added())
            QVERIFY2(closedOnExec, qPrintable(QString::number(fd)));
    }

    // A path that does not fit a local socket's address is said whole; the socket is not made
    // under a shortened name.
    void tooLongAPathIsSaid()
    {
        OwnRuntimeFolder runtime;
        // Long enough that the socket's name does not fit, short enough that a shortened name
        // would still fall inside the folder.
        const qsizetype room = 92 - runtime.path().size() - 1;
        QVERIFY(room > 0);
        const QString deep = QDir(runtime.path()).filePath(QString(room, QLatin1Char('d')));
        QVERIFY(QDir().mkdir(deep));
        QVERIFY(QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        const QString socket = SingleInstance::socketPath(testKey());
        QVERIFY(socket.startsWith(deep));
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        QVERIFY(!first.isListening());
        QVERIFY(first.notListeningReason().contains(socket));
        QCOMPARE(QDir(deep).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList({QFileInfo(socket).fileName() + QStringLiteral(".lock")}));
        QVERIFY(!SingleInstance::isRunning(testKey()));
        SingleInstance second(testKey());
        QVERIFY(!second.acquire());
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

    // Clients that connect and say nothing hold the server only until the idle limit, and the
    // next start is heard while one waits and once as many as the bound have gone.
    void silentClientsDoNotShutOutTheNext_data()
    {
        QTest::addColumn<int>("silent");
        QTest::addColumn<int>("idleLimit");
        QTest::newRow("one silent client, still held") << 1 << 600000;
        QTest::newRow("the bound of silent clients, dropped") << SingleInstance::kOpenConnectionLimit << 100;
    }

    void silentClientsDoNotShutOutTheNext()
    {
        QFETCH(int, silent);
        QFETCH(int, idleLimit);
        OwnRuntimeFolder runtime;
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        first.setIdleLimit(idleLimit);
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        int dropped = 0;
        for (int i = 0; i < silent; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            connect(clients.back().get(), &QLocalSocket::disconnected, this, [&dropped] { ++dropped; });
            clients.back()->connectToServer(SingleInstance::socketPath(testKey()));
            QVERIFY(clients.back()->waitForConnected(2000));
        }
        if (idleLimit < 1000)
            QTRY_COMPARE_WITH_TIMEOUT(dropped, silent, 10000);

        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        SingleInstance next(testKey());
        QVERIFY(!next.acquire());
        QVERIFY(raised.wait(2000));
    }

    // A first instance that no longer accepts does not hold up a later start, which gives up
    // after a short wait and ends.
    void aStuckFirstInstanceDoesNotHoldTheNext()
    {
        OwnRuntimeFolder runtime;
        const QString socket = SingleInstance::socketPath(testKey());
        QLockFile lock(socket + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        const StuckServer stuck(socket);
        QVERIFY(stuck.isFull());
        QVERIFY(!SingleInstance::isRunning(testKey()));
        SingleInstance next(testKey());
        QVERIFY(!next.acquire());
    }

    // Both sides keep the earlier build's socket and request: its first instance hears a start
    // of this build, and this one hears a start of the earlier build.
    void anEarlierBuildIsUnderstood()
    {
        OwnRuntimeFolder runtime;
        const QString socket = SingleInstance::socketPath(testKey());
        {
            QLockFile lock(socket + QStringLiteral(".lock"));
            QVERIFY(lock.tryLock(0));
            QLocalServer earlier;
            earlier.setSocketOptions(QLocalServer::UserAccessOption);
            QVERIFY(earlier.listen(socket));
            SingleInstance next(testKey());
            QVERIFY(!next.acquire());
            QVERIFY(earlier.waitForNewConnection(2000));
            QLocalSocket *request = earlier.nextPendingConnection();
            QByteArray said;
            while (request->waitForReadyRead(2000))
                said += request->readAll();
            said += request->readAll();
            QCOMPARE(said, QByteArray("raise\n"));
        }
        SingleInstance first(testKey());
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        QLocalSocket earlierStart;
        earlierStart.connectToServer(socket);
        QVERIFY(earlierStart.waitForConnected(2000));
        earlierStart.write("raise\n");
        QVERIFY(earlierStart.waitForBytesWritten(2000));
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
