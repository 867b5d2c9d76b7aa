/*
 * Runs a Python script over an exported folder and hands its JSON output back as an object.
 */
#include "exchange/html_check.h"

#include <QJsonDocument>
#include <QProcess>

QJsonObject checkHtmlFolder(const QString &root)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(PRAMO_TEST_SOURCE "/exchange/html5_check.py"), root});
    // A script that fails or takes over a minute gives a plain string here, not a list.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {{QStringLiteral("errors"),
                 QStringLiteral("the HTML check did not run: ") + QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
