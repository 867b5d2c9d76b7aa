/*
 * Moves a path to the trash only after finding the home trash or making it, level by level.
 */
#include "model/trash_can.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool trashUsable()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        return false;
    const QString trash = QDir(dataHome).filePath(QStringLiteral("Trash"));
    if (QFileInfo(trash).isDir())
        return true;
    constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QStringList missing;
    // Parents come first in the list because mkdir makes one level at a time. A dangling link ends
    // the climb, as its name is already taken.
    for (QString level = trash; !QFileInfo::exists(level) && !QFileInfo(level).isSymLink();
         level = QFileInfo(level).absolutePath())
        missing.prepend(level);
    for (const QString &level : missing) {
        if (!QDir().mkdir(level, kPrivate))
            return false;
    }
    // Also catches a plain file or dangling link named Trash, for which nothing was listed.
    return QFileInfo(trash).isDir();
}

bool moveToTrashIfUsable(const QString &path)
{
    return trashUsable() && QFile::moveToTrash(path);
}
