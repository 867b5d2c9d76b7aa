/*
 * Works out the data folder anew at each call, so a changed PRAMO_HOME or a newly created Sett
 * counts from the next call on.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString programFolder()
{
    const QString home = qEnvironmentVariable("PRAMO_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir::cleanPath(home);
    }
    // The executable's folder is known only once the application object exists; before that a
    // portable copy is not recognised.
    if (QCoreApplication::instance()) {
        const QDir exe(QCoreApplication::applicationDirPath());
        if (exe.exists(QStringLiteral("Sett")) || exe.exists(QStringLiteral("SpisS.txt")))
            return QDir::cleanPath(exe.path());
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".pramo"));
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

QString programFilePath(const QString &name)
{
    return QDir(programFolder()).filePath(name);
}
