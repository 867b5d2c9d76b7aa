/*
 * Runs a private cupsd out of a temporary folder and works it through the CUPS command line tools
 * and client library. The constructor writes the configuration, points CUPS_SERVER at the
 * service's socket and waits for that socket to appear; the tools inherit the variable and so
 * reach the same service. Queues send their jobs to a backend that writes into the jobs folder,
 * from where they are read back by job number. If a step of the start fails, the reason is kept
 * and the running flag stays false.
 */
#include "helpers/print_server.h"

#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <cups/cups.h>

namespace {

// Long enough for a loaded machine; a service that is up answers in milliseconds.
constexpr int kStartMsec = 10000;
// Bounds each run of a command line tool as well as the wait for a job to be captured.
constexpr int kJobMsec = 20000;
const QString kCupsBin = QStringLiteral("/usr/lib/cups");

bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Looks in these folders only, not in PATH, which often lacks the sbin ones for an ordinary user.
// Empty when the tool is not there.
QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

} // namespace

PrintServer::PrintServer()
{
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        m_why = QStringLiteral("no cupsd on this machine (scripts/setup installs it)");
        return;
    }
    if (!m_dir.isValid() || !writeFiles()) {
        m_why = QStringLiteral("the service's folder could not be made in ") + QDir::tempPath();
        return;
    }
    // The client library reads this before its first request; Qt's print support does too.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f cupsd stays in the foreground, so this process is the service itself, whose state
    // can be watched and which can be ended.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("etc/cupsd.conf")),
                          QStringLiteral("-s"), m_dir.filePath(QStringLiteral("etc/cups-files.conf"))});
    // The wait ends when the socket appears or the process dies, so a refused configuration does
    // not cost the full ten seconds. The last check tells the two apart.
    const bool up = m_cupsd.waitForStarted()
                 && QTest::qWaitFor([this] { return QFileInfo::exists(socketPath()) || m_cupsd.state() != QProcess::Running; },
                                    kStartMsec)
                 && m_cupsd.state() == QProcess::Running;
    if (!up) {
        QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
        log.open(QIODevice::ReadOnly);
        m_why = QStringLiteral("cupsd did not start: ") + QString::fromUtf8(log.readAll()).trimmed();
        return;
    }
    m_running = true;
}

PrintServer::~PrintServer()
{
    // Also ends a process left over from a start that timed out. This has to happen before the
    // members go, as m_dir then removes the folder the service works in.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(kStartMsec))
            m_cupsd.kill();
        m_cupsd.waitForFinished();
    }
}

QString PrintServer::socketPath() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

bool PrintServer::writeFiles()
{
    QDir root(m_dir.path());
    // The scheduler's helpers run under their own user and go through this folder.
    QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFile::ReadGroup | QFile::ExeGroup
                                           | QFile::ReadOther | QFile::ExeOther);
    // mkpath makes the parents too, so "bin/backend" also provides the bin folder that the links
    // below go into.
    for (const char *sub : {"etc", "bin/backend", "spool", "tmp", "cache", "state", "log", "jobs"})
        if (!root.mkpath(QString::fromLatin1(sub)))
            return false;
    // A private server folder: the system's helpers and filters, and our backend beside them.
    if (!QFile::link(kCupsBin + QStringLiteral("/daemon"), root.filePath(QStringLiteral("bin/daemon")))
        || !QFile::link(kCupsBin + QStringLiteral("/filter"), root.filePath(QStringLiteral("bin/filter"))))
        return false;
    // CUPS picks the backend by the scheme of the queue's device address, so this file name must
    // match the "capture:" used when a queue is added.
    const QString backend = root.filePath(QStringLiteral("bin/backend/capture"));
    // Only the owner may run it, so the scheduler runs it as the owner, who can write the jobs folder.
    if (!QFile::copy(testenv::dataPath(QStringLiteral("print/capture_backend")), backend)
        || !QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    // The service listens on the socket alone and asks for no password, so lpadmin and the other
    // tools run without a prompt.
    const QByteArray conf = "Listen " + QFile::encodeName(socketPath()) + "\n"
                            "Browsing No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\nDefaultPaperSize A4\n"
                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                            "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n";
    QByteArray files;
    // The first pair is spelled out so that the list's element type can be deduced; the others
    // take it over.
    for (const auto &[key, sub] : {std::pair{"ServerRoot", "etc"}, {"ServerBin", "bin"}, {"RequestRoot", "spool"},
                                   {"TempDir", "tmp"}, {"CacheDir", "cache"}, {"StateDir", "state"}})
        files += QByteArray(key) + ' ' + QFile::encodeName(root.filePath(QString::fromLatin1(sub))) + '\n';
    // The file is named after its directive in lower case: AccessLog goes to log/accesslog.
    for (const char *log : {"AccessLog", "ErrorLog", "PageLog"})
        files += QByteArray(log) + ' '
               + QFile::encodeName(root.filePath(QStringLiteral("log/") + QString::fromLatin1(log).toLower())) + '\n';
    // The loop made log/errorlog of ErrorLog; the constructor reads log/error_log when the start
    // fails.
    files.replace("log/errorlog", "log/error_log");
    return writeText(root.filePath(QStringLiteral("etc/cupsd.conf")), conf)
        && writeText(root.filePath(QStringLiteral("etc/cups-files.conf")), files);
}

// True only if the tool ended by itself within the time limit and returned 0. A tool that was not
// found gives an empty program name, which does not start and so counts as failure.
bool PrintServer::runTool(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(findTool(tool), arguments);
    return p.waitForFinished(kJobMsec) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrintServer::addQueue(const QString &name)
{
    // After -p, the -E option enables the queue and lets it accept jobs. What follows "capture:"
    // is the folder where capturedJob() looks.
    return runTool(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("capture:") + m_dir.filePath(QStringLiteral("jobs")), QStringLiteral("-P"),
                    testenv::dataPath(QStringLiteral("print/capture.ppd"))});
}

bool PrintServer::addRawQueue(const QString &name)
{
    // The same device as above but no -P, so the queue has no printer description.
    return runTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("capture:") + m_dir.filePath(QStringLiteral("jobs"))});
}

bool PrintServer::makeDefault(const QString &name) { return runTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}); }

bool PrintServer::refuseJobs(const QString &name, const QString &reason)
{
    return runTool(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name});
}

bool PrintServer::acceptJobs(const QString &name) { return runTool(QStringLiteral("cupsaccept"), {name}); }

bool PrintServer::stopPrinter(const QString &name, const QString &reason)
{
    return runTool(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), reason, name});
}

int PrintServer::lastJobId() const
{
    cups_job_t *jobs = nullptr;
    // Asks for jobs of all queues and users, finished ones included. A failed request returns a
    // negative count, which skips the loop and gives 0.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = qMax(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

QString PrintServer::jobState(int id) const
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    // Stays empty when the service lists no job with this number.
    QString state;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id)
            state = QString::fromUtf8(ippEnumString("job-state", jobs[i].state));
    cupsFreeJobs(count, jobs);
    return state;
}

std::optional<PrintServer::Job> PrintServer::capturedJob(int id) const
{
    const QString base = m_dir.filePath(QStringLiteral("jobs/job-%1").arg(id));
    // Only the .data file is waited for, so the backend must have .attrs complete by the time
    // .data appears.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(base + QStringLiteral(".data")); }, kJobMsec))
        return std::nullopt;
    QFile data(base + QStringLiteral(".data"));
    QFile attrs(base + QStringLiteral(".attrs"));
    if (!data.open(QIODevice::ReadOnly) || !attrs.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Line by line: copies, options, format. value() gives an empty string for a missing line,
    // which makes copies 0 and leaves the others empty.
    const QStringList lines = QString::fromUtf8(attrs.readAll()).split(QLatin1Char('\n'));
    Job job;
    job.data = data.readAll();
    job.copies = lines.value(0).toInt();
    job.options = lines.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    job.format = lines.value(2);
    return job;
}
