/*
 * Locates the program's read-only files from the executable's folder. The short overloads fill in
 * the running program's folders and pass them to the longer ones, which do the work.
 */
#include "platform/data_files.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList dataFolders(const QString &executableFolder)
{
    const QDir exe(executableFolder);
    // findHelpFile relies on this order. For /usr/bin it gives /usr/bin and /usr/share/pramo.
    return {QDir::cleanPath(exe.absolutePath()),
            QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/pramo")))};
}

QStringList dataFolders()
{
    return dataFolders(QCoreApplication::applicationDirPath());
}

QString findHelpFile(const QString &name, const QString &executableFolder, const QString &programFolder)
{
    if (name.contains(QLatin1Char('/')))
        return QDir::current().absoluteFilePath(name);
    const QStringList installed = dataFolders(executableFolder);
    // The program folder goes between the two, at index 1, which the fallback at the end uses.
    const QStringList folders = {installed.at(0), QDir(programFolder).absolutePath(), installed.at(1)};
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QDir(folders.at(1)).filePath(name);
}

QString findHelpFile(const QString &name)
{
    return findHelpFile(name, QCoreApplication::applicationDirPath(), programFolder());
}
