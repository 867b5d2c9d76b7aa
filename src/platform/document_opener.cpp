#include "platform/document_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

DocumentOpener::~DocumentOpener()
{
    // A viewer started by the opener is a child of its own and outlives it.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

void DocumentOpener::open(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Without the desktop's opener the toolkit asks the desktop, and learns only whether it
        // could ask.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
            QMetaObject::invokeMethod(this, [this, absolute] { emit failed(absolute); }, Qt::QueuedConnection);
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(opener);
    process->setArguments({absolute});
    // A terminal browser, the opener's last resort, must find no terminal to take over.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::errorOccurred, this, [this, process, absolute](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        emit failed(absolute);
    });
    connect(process, &QProcess::finished, this, [this, process, absolute](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            emit failed(absolute);
    });
    process->start();
}
