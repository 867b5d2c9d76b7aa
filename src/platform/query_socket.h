#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

// A local socket that answers one line with one reply and closes, for a test to ask a running
// program what it shows. Nothing it hears changes anything: the answer is all it gives.
//
// It listens only in a folder of this user that nobody else may enter (a test's own runtime
// folder), and only when the environment names the socket: a plain start never listens.
class QuerySocket : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<QByteArray(const QByteArray &question)>;
    static constexpr const char *kEnvironment = "PRAMO_TEST_QUERY_SOCKET";
    // The longest question heard.
    static constexpr int kQuestionLimit = 256;

    explicit QuerySocket(Answer answer, QObject *parent = nullptr);
    ~QuerySocket() override;

    // Listens at path; false, and nothing listens, when its folder is not private to this user
    // or the socket can't be made.
    bool listen(const QString &path);
    // Listens where the environment says; false when it says nothing, or the place won't do.
    bool listenFromEnvironment();
    bool isListening() const { return m_listenFd >= 0; }

private:
    void acceptPending();
    void read(QSocketNotifier *connection);
    void close(QSocketNotifier *connection);

    Answer m_answer;
    // Plain local sockets, as the single start uses: Qt's own would bring Qt Network.
    int m_listenFd = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_listener;
};
