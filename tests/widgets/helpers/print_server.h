#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// A print service of the test's own: cupsd in a temporary folder on a local socket, which the
// client library of this process is pointed at. Its queues hand text and PDF unchanged to a
// backend that writes each job's bytes and attributes to files.
class PrintServer {
public:
    struct Job {
        QByteArray data;
        int copies = 0;
        QStringList options; // name=value, as the backend got them
        QString format;      // the document's type as the service saw it
    };

    PrintServer();
    ~PrintServer();

    bool isRunning() const { return m_running; }
    // Why the service could not be started, for the skip message.
    QString whyNotRunning() const { return m_why; }
    QString socketPath() const;

    // A queue with two paper sizes, A4 (its default) and US Letter.
    bool addQueue(const QString &name);
    // A queue without a driver: it names no paper sizes and hands on every document unchanged.
    bool addRawQueue(const QString &name);
    bool makeDefault(const QString &name);
    // The queue takes no new jobs, for the reason given, or takes them again.
    bool refuseJobs(const QString &name, const QString &reason);
    bool acceptJobs(const QString &name);
    // The printer stops, for the reason given: it takes jobs, which wait in its queue.
    bool stopPrinter(const QString &name, const QString &reason);

    // The number of the newest job the service holds in any state; 0 before the first.
    int lastJobId() const;
    // "pending", "processing", "completed", "aborted", ... as the service says.
    QString jobState(int id) const;
    // Waits until the backend has written job id; none when it never does.
    std::optional<Job> capturedJob(int id) const;

private:
    bool runTool(const QString &tool, const QStringList &arguments);
    bool writeFiles();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_running = false;
    QString m_why;
};
