/*
 * Runs a program to its end or hands a link to the desktop; when a start fails, the error number
 * is worked out afterwards from the program's file.
 */
#include "platform/outside_program.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>

namespace {

// QProcess tells only that a start failed; the reason is taken from the file itself.
int startErrorOf(const QString &program)
{
    QString path = program;
    // Only a bare name is looked up in PATH; one with a slash is already a path.
    if (!program.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return ENOENT;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    // The file exists and is executable, so none of the reasons checked above explains the
    // failure.
    return ENOEXEC;
}

} // namespace

int runProgramAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        return startErrorOf(program);
    process.waitForFinished(-1);
    // The exit code is not passed on: a program that ends with 1 still gives 0 here.
    return 0;
}

void openLinkTarget(const QString &target)
{
    const QUrl url = QUrl::fromUserInput(target);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
