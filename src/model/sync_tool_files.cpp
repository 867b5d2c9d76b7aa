/*
 * Tells by name patterns what sync tools leave in a folder; only the check for a file being
 * received looks at the disk.
 */
#include "model/sync_tool_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool isSyncToolFile(const QString &fileName)
{
    static const QStringList markers{QStringLiteral(".stfolder"), QStringLiteral(".stignore"),
                                     QStringLiteral(".stversions"), QStringLiteral(".sync")};
    if (markers.contains(fileName) || fileName.startsWith(QLatin1String(".dropbox")))
        return true;
    const bool temporary = fileName.startsWith(QLatin1String(".syncthing.")) || fileName.startsWith(QLatin1String("~syncthing~"));
    return temporary && fileName.endsWith(QLatin1String(".tmp"));
}

bool isBeingReceived(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    for (const QString &temporary : {QStringLiteral(".syncthing.%1.tmp"), QStringLiteral("~syncthing~%1.tmp")}) {
        const QFileInfo info(dir.filePath(temporary.arg(fileName)));
        // exists() follows a link, so a dangling one is noticed only by isSymLink().
        if (info.exists() || info.isSymLink())
            return true;
    }
    return false;
}

bool isConflictCopy(const QString &fileName)
{
    // Something must stand before the mark, and at most one extension may follow it:
    // "a.pramo-conflict-20240102-030405.txt" matches, the same name ending in ".tar.gz" does not.
    static const QRegularExpression mark(
        QStringLiteral("^.+\\.(sync-conflict-\\d{8}-\\d{6}-[A-Za-z0-9]+|pramo-conflict-\\d{8}-\\d{6})(\\.[^.]*)?$"));
    return mark.match(fileName).hasMatch();
}
