/*
 * Recognises conflict copies by file name alone and lists those of a collection. Each scanned name
 * goes through the parser, which finds a mark and then checks the stamp, device and extension
 * behind it. The hits from the folder and from its Res are merged and sorted together.
 */
#include "model/conflict_copies.h"

#include "model/collection_folder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kSyncMark = QStringLiteral(".sync-conflict-");
const QString kOwnMark = QStringLiteral(".pramo-conflict-");
constexpr qsizetype kStampLength = 15; // YYYYMMDD-HHMMSS

bool isDeviceChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'2' && c <= u'7');
}

std::vector<ConflictCopy> copiesIn(const QDir &dir, const QString &prefix)
{
    std::vector<ConflictCopy> found;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        std::optional<ConflictCopy> c = parseConflictCopyName(name);
        if (!c)
            continue;
        c->original.prepend(prefix);
        c->copy.prepend(prefix);
        found.push_back(*c);
    }
    return found;
}

} // namespace

std::optional<ConflictCopy> parseConflictCopyName(const QString &name)
{
    // A file still being received is not yet a copy.
    if (name.startsWith(QLatin1String(".syncthing.")) || name.startsWith(QLatin1String("~syncthing~")))
        return std::nullopt;
    for (const QString &mark : {kSyncMark, kOwnMark}) {
        // The last mark counts, so a copy made of a copy has the inner copy as its original. At 0
        // no name would be left before the mark.
        const qsizetype at = name.lastIndexOf(mark);
        if (at <= 0)
            continue;
        const qsizetype stampAt = at + mark.size();
        // A name that ends early gives a shorter text here, which does not parse as a date.
        const QDateTime when =
            QDateTime::fromString(name.mid(stampAt, kStampLength), QStringLiteral("yyyyMMdd-HHmmss"));
        if (!when.isValid())
            continue;
        qsizetype rest = stampAt + kStampLength;
        QString device;
        if (mark == kSyncMark) {
            if (rest >= name.size() || name[rest] != u'-')
                continue;
            qsizetype end = rest + 1;
            while (end < name.size() && isDeviceChar(name[end]))
                ++end;
            device = name.mid(rest + 1, end - rest - 1);
            if (device.isEmpty())
                continue;
            rest = end;
        }
        const QString extension = name.mid(rest);
        // What follows must be nothing or one whole extension: ".txt" passes, "." and ".tar.gz" do
        // not.
        if (!extension.isEmpty() && (extension[0] != u'.' || extension.size() == 1 || extension.indexOf(u'.', 1) > 0))
            continue;
        // "a.pramo-conflict-STAMP.txt" gives the original "a.txt" and an empty device.
        return ConflictCopy{name.left(at) + extension, name, when, device};
    }
    return std::nullopt;
}

std::vector<ConflictCopy> findConflictCopies(const QString &folder)
{
    const QDir dir(folder);
    std::vector<ConflictCopy> found = copiesIn(dir, QString());
    const QString res = CollectionFolder::resFolderName();
    std::vector<ConflictCopy> data = copiesIn(QDir(dir.filePath(res)), res + QLatin1Char('/'));
    found.insert(found.end(), data.begin(), data.end());
    // Stable, so copies with the same original and time keep the name order of the scan.
    std::stable_sort(found.begin(), found.end(), [](const ConflictCopy &a, const ConflictCopy &b) {
        return a.original != b.original ? a.original < b.original : a.when < b.when;
    });
    return found;
}
