#pragma once

#include <QLockFile>
#include <QObject>
#include <map>
#include <memory>

class QSocketNotifier;

// One running program per user: the first start holds a lock file in the user's private runtime
// folder and listens on a local socket there; a later start asks it to come to the front, and to
// open a folder when it was given one, and leaves.
//
// A request is lines: "raise", then "open " and the folder's absolute path in UTF-8,
// percent-encoded so that no byte of a name ends the line. An earlier build's first instance
// looks for "raise" alone, and its later starts send nothing more.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // A connection that says nothing within the idle limit (a second unless a test sets it) is
    // closed, and no more than kOpenConnectionLimit are held at once: nobody can tie up the
    // server by connecting.
    static constexpr int kOpenConnectionLimit = 8;
    // The longest line heard: a path as long as the system allows, each byte percent-encoded.
    static constexpr int kRequestLimit = 3 * 4096 + 64;

    // key names the lock and the socket; tests pass their own.
    explicit SingleInstance(const QString &key = QStringLiteral("Pramo#.exe"), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first, or when no private runtime folder can be had (then
    // nothing guards the single start, and the program runs as well); otherwise the first one has
    // been asked to raise its window, and to open folder when one is given (an absolute path),
    // and this one should end with code 0.
    bool acquire(const QString &folder = QString());
    // Whether the first instance listens: false after a failed listen or without a private
    // runtime folder, when a later start cannot find this one.
    bool isListening() const { return m_listenFd >= 0; }
    // Why it does not listen, in English; empty while it listens.
    QString notListeningReason() const { return m_notListening; }

    void setIdleLimit(int ms) { m_idleLimitMs = ms; }

    // True while a first instance of the key listens.
    static bool isRunning(const QString &key);
    // The socket's full path in the runtime folder; empty without a private one.
    static QString socketPath(const QString &key);

signals:
    void raiseRequested();
    void openRequested(const QString &folder);

private:
    bool listen(const QString &path);
    void acceptPending();
    void readRequest(QSocketNotifier *connection);
    void handleRequestLine(const QByteArray &line);
    void closeConnection(QSocketNotifier *connection);

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    // Plain local sockets: Qt's own would bring Qt Network and its libraries into every start.
    int m_listenFd = -1;
    QString m_socketPath;
    std::unique_ptr<QSocketNotifier> m_listener;
    int m_openConnections = 0;
    // What each connection sent that is not a whole line yet.
    std::map<QSocketNotifier *, QByteArray> m_partialLines;
    QString m_notListening;
    int m_idleLimitMs = 1000;
};
