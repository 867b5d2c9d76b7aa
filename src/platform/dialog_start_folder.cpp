/*
 * Climbs from a wanted folder to one that exists.
 */
#include "platform/dialog_start_folder.h"

#include <QDir>
#include <QFileInfo>

QString existingStartFolder(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        if (QFileInfo(dir).isDir())
            return dir;
        // The root is its own parent, so an unchanged path means there is nowhere left to climb.
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            return QDir::homePath();
        dir = parent;
    }
}
