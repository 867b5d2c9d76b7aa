#include "model/collection_removal.h"

#include "model/collection_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CollectionRemoval::Result CollectionRemoval::check(const QString &path)
{
    if (path.isEmpty())
        return Result::NotCollection;
    // A trailing separator would make the link test look through the link.
    const QString folder = QDir::cleanPath(path);
    const QFileInfo info(folder);
    if (info.isSymLink() || info.isJunction())
        return Result::SymbolicLink;
    if (!info.isAbsolute() || !info.isDir())
        return Result::NotCollection;
    const QFileInfo res(CollectionFolder::resPath(folder));
    if (!res.isDir() || res.isSymLink() || res.isJunction())
        return Result::NotCollection;
    return Result::Removable;
}

CollectionRemoval::Result CollectionRemoval::remove(const QString &path, Disposal disposal)
{
    const Result refused = check(path);
    if (refused != Result::Removable)
        return refused;
    // The whole folder is renamed into the trash: links inside travel as links.
    const QString folder = QDir::cleanPath(path);
    if (disposal == Disposal::TrashWhenPossible && QFile::moveToTrash(folder))
        return Result::MovedToTrash;
    // removeRecursively deletes a link to a folder as a link and does not enter it.
    return QDir(folder).removeRecursively() ? Result::Deleted : Result::Failed;
}
