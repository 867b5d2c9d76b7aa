#pragma once

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

// The program itself, as one machine runs it: its own program folder and runtime folder, on the
// screen of no display, with a collection open, and asked over its test socket what its window
// shows.
class ProgramInstance {
public:
    explicit ProgramInstance(const QString &collection);
    ~ProgramInstance();

    bool running() const { return m_process.state() == QProcess::Running; }
    // The window's state ("state"), or after selecting a node ("show 0/1"); empty when the
    // program does not answer or refuses.
    QJsonObject ask(const QByteArray &question) const;
    // Asks until the state satisfies done or the deadline passes; true in the first case.
    bool waitFor(const std::function<bool(const QJsonObject &state)> &done,
                 QDeadlineTimer deadline = QDeadlineTimer(5000)) const;
    // Shows the node at rows once the program answers.
    bool show(const QString &rows, QDeadlineTimer deadline = QDeadlineTimer(10000)) const;

    // The captions of the tree's nodes as the window shows them, and those marked as having a
    // second version.
    static QStringList captions(const QJsonObject &state);
    static QStringList marked(const QJsonObject &state);
    // The files whose second versions the window lists ("Res/MSab12", "SpisTree.txt").
    static QStringList filesInTwoVersions(const QJsonObject &state);

private:
    QTemporaryDir m_home;
    QString m_socket;
    QProcess m_process;
};
