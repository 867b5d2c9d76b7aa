/*
 * Turns one folder argument into the collections to search. A folder that looks like a collection
 * stands for itself and its subfolders are not looked at; otherwise its direct subfolders get the
 * same test, one level deep. An empty result comes with a reason in the caller's string, which is
 * left alone on success.
 */
#include "cli/cli_folders.h"

#include "model/collection_folder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

bool looksLikeCollection(const QString &folder)
{
    // Either sign is enough, so a collection without its tree file is still found.
    const QDir dir(folder);
    return QFileInfo(dir.filePath(CollectionFolder::resFolderName())).isDir()
        || QFileInfo(dir.filePath(CollectionFolder::defaultTreeFileName())).isFile();
}

QString ownName(const QString &folder)
{
    // The absolute, cleaned path gives "." and "notes/" a last part to use as the name; the root
    // has none and keeps the text as given.
    const QString name = QFileInfo(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())).fileName();
    return name.isEmpty() ? folder : name;
}

} // namespace

std::vector<SearchCollection> collectionsOf(const QString &folder, QString *reason)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        *reason = QStringLiteral("no such folder");
        return {};
    }
    if (!info.isDir()) {
        *reason = QStringLiteral("not a folder");
        return {};
    }
    if (looksLikeCollection(folder))
        return {SearchCollection{ownName(folder), folder, std::nullopt}};
    const QDir dir(folder);
    if (!dir.isReadable()) {
        *reason = QStringLiteral("the folder can't be read");
        return {};
    }
    QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Names that differ by case alone, such as "Work" and "work", are ordered by the exact
        // comparison.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    std::vector<SearchCollection> collections;
    for (const QString &name : names) {
        const QString sub = dir.filePath(name);
        if (looksLikeCollection(sub))
            collections.push_back(SearchCollection{name, sub, std::nullopt});
    }
    if (collections.empty())
        *reason = QStringLiteral("neither a collection (it has no Res folder and no SpisTree.txt) "
                                 "nor a folder of collections");
    return collections;
}

