/*
 * Runs readelf on the program and returns its output as text, or an empty string if it fails.
 */
#include "common/needed_libraries.h"

#include <QProcess>

QString neededLibraries(const QString &program)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), program});
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(readelf.readAllStandardOutput());
}
