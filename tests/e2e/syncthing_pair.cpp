/*
 * Makes two syncthing daemons on this machine, joins them in one shared folder and drives them
 * over their REST interface. start() goes in passes: both sides first get keys, an id and ports,
 * then both configs are written, as each names the other side's id and port, and then the daemons
 * are started and polled until both report the connection. Scanning and pausing are posts that are
 * retried, waiting is a polling loop over get(), and all these loops are also bounded by
 * m_lastChance, which runs from the making of the object. folder() and shortDeviceId() are empty
 * until start() has filled them.
 */
#include "syncthing_pair.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

namespace {

// Both configs use this same id, since syncthing matches shared folders by id and not by path or
// label. The REST queries name the folder by it too.
const QString kFolderId = QStringLiteral("pramo-notes");
constexpr int kPollMs = 100;

// Binding to port 0 lets the system pick a free port. The server closes on return, which leaves
// the port for the daemon to bind; 0 means that listening failed, and start() gives up on it.
int freePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// The config as one side sees it; the other side gets the same text with ids and ports swapped.
// The placeholders are filled lowest number first: the two ids take %1 and %2, the ports %3 to %5,
// and the last call puts the folder into %6, the folder id into %7 and the key into %8. A new
// placeholder must fit that order. The lone percent signs in the unit attributes have no digit
// after them, so arg() leaves them as they are.
QString configText(const QString &selfId, const QString &otherId, int selfPort, int otherPort, int guiPort,
                   const QString &apiKey, const QString &folder)
{
    // The schema of the daemon's own release; a newer one it refuses.
    return QStringLiteral(R"(<configuration version="36">
    <folder id="%7" label="notes" path="%6" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <device id="%1"></device>
        <device id="%2"></device>
        <maxConflicts>10</maxConflicts>
        <minDiskFree unit="%">0</minDiskFree>
    </folder>
    <device id="%1" name="self" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:%3</address>
    </device>
    <device id="%2" name="other" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:%4</address>
    </device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:%5</address>
        <apikey>%8</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%3</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <setLowPriority>false</setLowPriority>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
)")
        .arg(selfId, otherId)
        .arg(selfPort)
        .arg(otherPort)
        .arg(guiPort)
        .arg(folder, kFolderId, apiKey);
}

} // namespace

SyncthingPair::SyncthingPair() = default;

// Asks a daemon to stop and kills it if it is still there after 10 s. This happens in the body,
// before the members go, so neither daemon still writes into m_dir while it is being deleted. A
// side that start() never reached has no process and is skipped.
SyncthingPair::~SyncthingPair()
{
    for (Daemon &d : m_daemons) {
        if (!d.process)
            continue;
        d.process->terminate();
        if (!d.process->waitForFinished(10000)) {
            d.process->kill();
            d.process->waitForFinished();
        }
    }
}

QString SyncthingPair::folder(int side) const { return m_daemons[side].folder; }

// A device id is written as groups of seven characters joined by dashes, and the first group is
// the short form.
QString SyncthingPair::shortDeviceId(int side) const { return m_daemons[side].id.left(7); }

// Replaces the config that the generate step left in self's home, while the keys beside it stay:
// the device id is derived from them. Both daemons need their id and listening port by now.
// Returns an empty string on success, as start() does.
QString SyncthingPair::writeConfig(Daemon &self, const Daemon &other)
{
    QFile config(QDir(self.home).filePath(QStringLiteral("config.xml")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("can't write ") + config.fileName();
    config.write(configText(self.id, other.id, self.listenPort, other.listenPort, self.guiPort, self.apiKey,
                            self.folder)
                     .toUtf8());
    return {};
}

QString SyncthingPair::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir root(m_dir.path());
    // First pass: nothing can be written for side 0 before side 1 has its id and port, so this
    // loop only collects them.
    for (int side = 0; side < 2; ++side) {
        Daemon &d = m_daemons[side];
        d.home = root.filePath(QStringLiteral("home%1").arg(side));
        d.folder = root.filePath(QStringLiteral("notes%1").arg(side));
        root.mkpath(d.folder);
        QProcess generate;
        generate.start(QStringLiteral("syncthing"),
                       {QStringLiteral("generate"), QStringLiteral("--home=") + d.home,
                        QStringLiteral("--no-default-folder")});
        // waitForFinished is also false when the command can't be started at all, for instance
        // when syncthing isn't installed. The error string then tells what the empty stderr
        // doesn't.
        if (!generate.waitForFinished(30000) || generate.exitCode() != 0)
            return QStringLiteral("syncthing generate failed: ") + QString::fromUtf8(generate.readAllStandardError())
                + generate.errorString();
        QFile config(QDir(d.home).filePath(QStringLiteral("config.xml")));
        if (!config.open(QIODevice::ReadOnly))
            return QStringLiteral("no config.xml after generate");
        const QString text = QString::fromUtf8(config.readAll());
        // Without a default folder and with no peers yet, the first device that has an id is the
        // daemon itself. The plus in the pattern passes over elements with an empty id.
        const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("<device id=\"([^\"]+)\"")).match(text);
        if (!id.hasMatch())
            return QStringLiteral("no device id in config.xml");
        d.id = id.captured(1);
        d.apiKey = QStringLiteral("pramo-e2e-key-%1").arg(side);
        d.listenPort = freePort();
        d.guiPort = freePort();
        if (!d.listenPort || !d.guiPort)
            return QStringLiteral("no free port");
    }
    // Second pass, with both sides known. 1 - side is the other one: 0 gives 1, and 1 gives 0.
    for (int side = 0; side < 2; ++side) {
        if (const QString problem = writeConfig(m_daemons[side], m_daemons[1 - side]); !problem.isEmpty())
            return problem;
    }
    for (Daemon &d : m_daemons) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
        env.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
        d.process = std::make_unique<QProcess>();
        d.process->setProcessEnvironment(env);
        // Errors go to the test's own stderr, while the ordinary log goes to a file in the
        // daemon's home and disappears with it.
        d.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        d.process->setStandardOutputFile(QDir(d.home).filePath(QStringLiteral("log.txt")));
        d.process->start(QStringLiteral("syncthing"),
                         {QStringLiteral("serve"), QStringLiteral("--home=") + d.home, QStringLiteral("--no-browser"),
                          QStringLiteral("--no-restart")});
        if (!d.process->waitForStarted(10000))
            return QStringLiteral("syncthing serve did not start: ") + d.process->errorString();
    }
    // A first dial that misses the other's listener can wait out a back-off of about 20 s.
    const QDeadlineTimer deadline = std::min(QDeadlineTimer(60000), m_lastChance);
    while (!deadline.hasExpired()) {
        bool connected = true;
        // Both sides must report the connection, and the first one that doesn't ends the round.
        for (int side = 0; side < 2 && connected; ++side) {
            bool ok = false;
            const QJsonObject connections = get(m_daemons[side], QStringLiteral("/rest/system/connections"), &ok);
            // The reply is keyed by device id. A missing key at any step gives an empty object and
            // in the end false, so a peer that isn't listed counts as not connected.
            connected = ok
                && connections.value(QStringLiteral("connections"))
                       .toObject()
                       .value(m_daemons[1 - side].id)
                       .toObject()
                       .value(QStringLiteral("connected"))
                       .toBool();
        }
        if (connected)
            return {};
        QThread::msleep(kPollMs);
    }
    return QStringLiteral("the two daemons did not connect within 60 s");
}

// Sends a request and blocks until it is done by running a local event loop, as
// QNetworkAccessManager works only asynchronously. *ok is false for a refused connection, a
// timeout or an HTTP error status. A body that is not a JSON object gives an empty object with *ok
// still true, so callers look at the values as well.
QJsonObject SyncthingPair::get(const Daemon &d, const QString &path, bool *ok)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(d.guiPort).arg(path)));
    request.setRawHeader("X-API-Key", d.apiKey.toUtf8());
    // The timeout also makes the reply finish, which is what ends the event loop below when a
    // daemon hangs.
    request.setTransferTimeout(5000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    // Connecting after the request was sent misses nothing: finished is delivered from the event
    // loop, which runs below.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    *ok = reply->error() == QNetworkReply::NoError;
    return QJsonDocument::fromJson(reply->readAll()).object();
}

bool SyncthingPair::post(const Daemon &d, const QString &path)
{
    // A folder still starting refuses a scan for a moment.
    for (const QDeadlineTimer deadline = std::min(QDeadlineTimer(20000), m_lastChance); !deadline.hasExpired();
         QThread::msleep(kPollMs)) {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(d.guiPort).arg(path)));
        request.setRawHeader("X-API-Key", d.apiKey.toUtf8());
        // Qt would otherwise warn about the missing type and assume form data; the body is empty
        // and the parameters are in the query.
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
        request.setTransferTimeout(30000);
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (reply->error() == QNetworkReply::NoError)
            return true;
        // Each failed try is logged with the daemon's own words, so a warning here doesn't mean
        // that the call as a whole failed.
        qWarning().noquote() << path << reply->errorString() << reply->readAll();
    }
    return false;
}

// True says that this daemon did the scan, not that the other side has the files; waitUntilInSync
// is for that.
bool SyncthingPair::scan(int side)
{
    return post(m_daemons[side], QStringLiteral("/rest/db/scan?folder=") + kFolderId);
}

// Pauses the other device in this daemon's list, not the folder, so local scans still work. The
// setting is made on this side alone: a test that wants both sides apart calls it for both.
bool SyncthingPair::pause(int side, bool paused)
{
    return post(m_daemons[side], QStringLiteral("/rest/system/%1?device=%2")
                                     .arg(paused ? QStringLiteral("pause") : QStringLiteral("resume"),
                                          m_daemons[1 - side].id));
}

// Each daemon is asked how far the other device has got. Without a scan after an edit both can
// still report 100 for the old state, so callers scan first and let done() check the contents.
// done() runs only in rounds where both sides are complete, and it is asked again every 100 ms
// until it holds.
bool SyncthingPair::waitUntilInSync(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline = std::min(QDeadlineTimer(timeoutMs), m_lastChance);
    while (!deadline.hasExpired()) {
        bool complete = true;
        for (int side = 0; side < 2 && complete; ++side) {
            bool ok = false;
            const QJsonObject completion =
                get(m_daemons[side],
                    QStringLiteral("/rest/db/completion?folder=%1&device=%2").arg(kFolderId, m_daemons[1 - side].id),
                    &ok);
            // The percentage is reckoned mainly from bytes, so the count of needed items is
            // checked too.
            complete = ok && completion.value(QStringLiteral("completion")).toDouble() >= 100.0
                && completion.value(QStringLiteral("needItems")).toInt() == 0;
        }
        if (complete && done())
            return true;
        QThread::msleep(kPollMs);
    }
    return false;
}
