/*
 * Works out the paths inside a collection folder and decides which of them may be touched. Paths
 * are built from the folder and a checked name, while the checks before a change compare folders
 * with their links resolved, so that a link cannot lead a write or a delete out of the collection.
 * The resolved folder is worked out once by resolvedFolder() and handed to mayChange(), liesIn()
 * and removeSaveLeftovers().
 */
#include "model/collection_folder.h"

#include "model/sync_tool_files.h"

#include "formats/field.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

const QString &CollectionFolder::resFolderName()
{
    static const QString name = QStringLiteral("Res");
    return name;
}

bool CollectionFolder::isCollection(const QString &folder, const QString &treeFileName)
{
    // QDir takes an empty path for the current directory, which must not pass for a collection.
    if (folder.isEmpty() || treeFileName.isEmpty())
        return false;
    return QFileInfo(resPath(folder)).isDir() && QFileInfo(treeFilePath(folder, treeFileName)).isFile();
}

const QString &CollectionFolder::defaultTreeFileName()
{
    static const QString name = QStringLiteral("SpisTree.txt");
    return name;
}

QString CollectionFolder::treeFilePath(const QString &folder, const QString &treeFileName)
{
    return QDir(folder).filePath(treeFileName);
}

QString CollectionFolder::resPath(const QString &folder)
{
    return QDir(folder).filePath(resFolderName());
}

bool CollectionFolder::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            return false;
    }
    return true;
}

QString CollectionFolder::dataFilePath(const QString &folder, const QString &dataRef)
{
    // With the reference "K@Kab12" the name is "Kab12"; "K@" has an empty name and so gets no
    // path.
    const QString name = getField(dataRef, QLatin1Char('@'), 2);
    if (folder.isEmpty() || !isPlainFileName(name))
        return QString();
    return QDir(resPath(folder)).filePath(name);
}

QString CollectionFolder::resolvedFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

bool CollectionFolder::isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

bool CollectionFolder::mayChange(const QString &resolvedFolder, const QString &path)
{
    // The link check is on the file itself, since the resolving below covers only the folder that
    // holds it.
    if (resolvedFolder.isEmpty() || path.isEmpty() || isLink(path))
        return false;
    return liesIn(resolvedFolder, QFileInfo(path).absolutePath());
}

bool CollectionFolder::liesIn(const QString &resolvedFolder, const QString &folder)
{
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (resolvedFolder.isEmpty() || resolved.isEmpty())
        return false;
    // The slash keeps a sibling with a longer name out: "/a/col2" begins with "/a/col" but not
    // with "/a/col/". The root folder already ends in one.
    return resolved == resolvedFolder
        || resolved.startsWith(resolvedFolder.endsWith(QLatin1Char('/')) ? resolvedFolder : resolvedFolder + QLatin1Char('/'));
}

void CollectionFolder::removeSaveLeftovers(const QString &folder, const QString &resolvedFolder)
{
    for (const QString &dir : {folder, resPath(folder)}) {
        // A Res that leads elsewhere is not ours to clean.
        if (liesIn(resolvedFolder, dir))
            ::removeSaveLeftovers(dir);
    }
}

QString CollectionFolder::newDataFileName(const QString &folder, const QString &kindCode,
                                          const RandomSource &random)
{
    static const QLatin1String chars("abcdefghijklmnopqrstuvwxyz0123456789");
    const QDir res(resPath(folder));
    const auto draw = [&](int bound) {
        return random ? random(bound) : int(QRandomGenerator::global()->bounded(bound));
    };
    QString name;
    do {
        name = kindCode;
        for (int i = 0; i < 4; ++i)
            name += chars[draw(int(chars.size()))];
    } while (QFileInfo::exists(res.filePath(name)) || isBeingReceived(res.path(), name));
    return name;
}
