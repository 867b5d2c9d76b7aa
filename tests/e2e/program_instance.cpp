/*
 * Runs the application as a child process in a throwaway home and questions it over a local socket
 * whose path it is given in its environment. A question takes a connection of its own: one line
 * goes out, the answer is read until the other end closes, and it is parsed as a JSON object. No
 * connection or no valid answer comes out as an empty object, so the polling on top of it just
 * tries again. The static helpers don't talk to the program: they read lists out of a state
 * fetched earlier.
 */
#include "program_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QThread>

ProgramInstance::ProgramInstance(const QString &collection)
{
    const QString run = m_home.filePath(QStringLiteral("run"));
    QDir(m_home.path()).mkpath(QStringLiteral("home"));
    QDir(m_home.path()).mkpath(QStringLiteral("run"));
    // XDG_RUNTIME_DIR has to belong to the user with mode 0700, so group and others lose their
    // rights here.
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_socket = QDir(run).filePath(QStringLiteral("window"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PRAMO_HOME"), m_home.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PRAMO_TEST_QUERY_SOCKET"), m_socket);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QStringLiteral(PRAMO_APP_PATH), {QStringLiteral("--"), collection});
    m_process.waitForStarted(10000);
}

ProgramInstance::~ProgramInstance()
{
    // Killed rather than asked to quit, then waited for, so the process is gone before m_home
    // deletes the folders it uses.
    m_process.kill();
    m_process.waitForFinished();
}

QJsonObject ProgramInstance::ask(const QByteArray &question) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socket);
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(question + '\n');
    socket.waitForBytesWritten(2000);
    // The program closes the connection once it has said all.
    QByteArray answer;
    const QDeadlineTimer deadline(5000);
    while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        // The time left can reach 0 after the loop's check, so the wait is at least 1 ms.
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        answer += socket.readAll();
    }
    // Takes what came in together with the close, after the last read in the loop.
    answer += socket.readAll();
    return QJsonDocument::fromJson(answer).object();
}

bool ProgramInstance::waitFor(const std::function<bool(const QJsonObject &)> &done, QDeadlineTimer deadline) const
{
    for (; !deadline.hasExpired(); QThread::msleep(50)) {
        const QJsonObject state = ask("state");
        // An empty state means no answer, so done never has to handle one.
        if (!state.isEmpty() && done(state))
            return true;
        // A program that has ended can't answer any more: the wait stops here instead of running
        // to the deadline.
        if (!running())
            return false;
    }
    return false;
}

bool ProgramInstance::show(const QString &rows, QDeadlineTimer deadline) const
{
    if (!waitFor([](const QJsonObject &state) { return !state.value(QStringLiteral("tree")).toArray().isEmpty(); },
                 deadline))
        return false;
    // The deadline covers the wait for a non-empty tree; this question has its own limits in
    // ask().
    return !ask("show " + rows.toUtf8()).isEmpty();
}

QStringList ProgramInstance::captions(const QJsonObject &state)
{
    QStringList found;
    for (const QJsonValue &row : state.value(QStringLiteral("tree")).toArray())
        found << row.toObject().value(QStringLiteral("caption")).toString();
    return found;
}

QStringList ProgramInstance::marked(const QJsonObject &state)
{
    QStringList found;
    for (const QJsonValue &row : state.value(QStringLiteral("tree")).toArray()) {
        if (row.toObject().value(QStringLiteral("conflict")).toBool())
            found << row.toObject().value(QStringLiteral("caption")).toString();
    }
    return found;
}

QStringList ProgramInstance::filesInTwoVersions(const QJsonObject &state)
{
    QStringList found;
    for (const QJsonValue &copy : state.value(QStringLiteral("conflicts")).toArray())
        found << copy.toObject().value(QStringLiteral("original")).toString();
    return found;
}
