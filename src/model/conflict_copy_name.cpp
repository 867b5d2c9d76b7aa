/*
 * Works on the path's text alone, without looking at the disk.
 */
#include "model/conflict_copy_name.h"

QString conflictCopyName(const QString &path, const QDateTime &when)
{
    const QString mark = QStringLiteral(".pramo-conflict-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before nameStart belongs to a folder: "/a.b/file" gets the mark at its end.
    if (dot <= nameStart)
        return path + mark;
    return path.left(dot) + mark + path.mid(dot);
}
