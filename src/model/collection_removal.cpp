#include "model/collection_removal.h"

#include "formats/tree_file.h"
#include "model/collection_folder.h"
#include "model/sync_tool_files.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

using Result = CollectionRemoval::Result;

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool isRegularFile(const QFileInfo &info) { return info.isFile() && !info.isSymLink(); }

bool readsAsTreeFile(const QString &path)
{
    QByteArray bytes;
    if (readFileWhole(path, &bytes) != 0)
        return false;
    return TreeFile::scan(bytes, [](const TreeFile::LineBytes &) {}).complete();
}

// The names keepDamagedCopy gives: FILE.damaged, FILE.damaged.1, FILE.damaged.2, ...
bool isDamagedCopyOf(const QString &name, const QString &file)
{
    const QString base = file + QStringLiteral(".damaged");
    if (name == base)
        return true;
    if (name.size() <= base.size() + 1 || !name.startsWith(base) || name.at(base.size()) != QLatin1Char('.'))
        return false;
    const QStringView number = QStringView(name).sliced(base.size() + 1);
    return std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A copy of the tree file kept beside it in a conflict, by a sync tool or by this program.
bool isConflictCopyOf(const QString &name, const QString &tree)
{
    const QFileInfo file(tree);
    const QString stem = file.suffix().isEmpty() || file.completeBaseName().isEmpty() ? tree : file.completeBaseName();
    return isConflictCopy(name) && name.startsWith(stem + QLatin1Char('.'))
        && (stem == tree || name.endsWith(QLatin1Char('.') + file.suffix()));
}

// The temporary file a sync tool receives one of the tree files into.
bool isBeingReceivedAsTree(const QString &name, const QStringList &trees)
{
    return std::any_of(trees.begin(), trees.end(), [&](const QString &tree) {
        return name == QStringLiteral(".syncthing.%1.tmp").arg(tree) || name == QStringLiteral("~syncthing~%1.tmp").arg(tree);
    });
}

// Whether QFile::moveToTrash has a trash to move into. Where it can make none it takes the current
// folder for one and "trashes" into ./files, so a trash is only taken when the home trash is there
// or can be made, in a data folder that is made private to the user where it is missing.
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
    for (QString level = trash; !QFileInfo::exists(level) && !QFileInfo(level).isSymLink();
         level = QFileInfo(level).absolutePath())
        missing.prepend(level);
    for (const QString &level : missing) {
        if (!QDir().mkdir(level, kPrivate))
            return false;
    }
    return QFileInfo(trash).isDir();
}

// What of a folder is the collection's and what is not, or why nothing of it may go.
struct Survey {
    Result result = Result::NotCollection;
    QString folder;
    QStringList ours;   // Res first and the tree files last, the order they go in
    QStringList others;
    // A sync tool's own files: they stay, unnamed, and keep the folder.
    bool syncToolFiles = false;
};

Survey survey(const QString &path, const QStringList &treeFileNames)
{
    Survey s;
    if (path.isEmpty())
        return s;
    // A trailing separator would make the link test look through the link.
    s.folder = QDir::cleanPath(path);
    const QFileInfo info(s.folder);
    if (info.isSymLink() || info.isJunction()) {
        s.result = Result::SymbolicLink;
        return s;
    }
    if (!info.isAbsolute() || !info.isDir())
        return s;
    const QString resName = CollectionFolder::resFolderName();
    const QFileInfo res(CollectionFolder::resPath(s.folder));
    if (!res.isDir() || res.isSymLink() || res.isJunction())
        return s;

    const QDir dir(s.folder);
    QStringList trees;
    for (const QString &name : treeFileNames) {
        if (!CollectionFolder::isPlainFileName(name) || name == resName || trees.contains(name))
            continue;
        const QFileInfo tree(dir.filePath(name));
        if (!tree.exists() && !tree.isSymLink())
            continue;
        if (!isRegularFile(tree) || !readsAsTreeFile(tree.filePath())) {
            s.result = Result::TreeFileDamaged;
            return s;
        }
        trees << name;
    }

    QStringList leftovers;
    for (const QString &name : dir.entryList(kEverything)) {
        if (name == resName || trees.contains(name))
            continue;
        if (isSyncToolFile(name) && !isBeingReceivedAsTree(name, trees)) {
            s.syncToolFiles = true;
            continue;
        }
        const auto copyOfATree = [&](const QString &tree) {
            return isDamagedCopyOf(name, tree) || isConflictCopyOf(name, tree) || isBeingReceivedAsTree(name, {tree});
        };
        const bool leftover = isRegularFile(QFileInfo(dir.filePath(name)))
                              && (isSaveLeftover(name) || std::any_of(trees.begin(), trees.end(), copyOfATree));
        (leftover ? leftovers : s.others) << name;
    }
    // Without a tree file the folder is a collection only as CREATE_B leaves it, never saved:
    // an empty Res, which loses nothing when it goes.
    if (trees.isEmpty() && (!s.others.isEmpty() || !QDir(res.filePath()).isEmpty(kEverything))) {
        s.result = Result::NoTreeFile;
        return s;
    }
    s.ours << resName << leftovers << trees;
    s.result = Result::Removable;
    return s;
}

} // namespace

QStringList CollectionRemoval::defaultTreeFileNames() { return {CollectionFolder::defaultTreeFileName()}; }

CollectionRemoval::Result CollectionRemoval::check(const QString &path, const QStringList &treeFileNames)
{
    return survey(path, treeFileNames).result;
}

CollectionRemoval::Outcome CollectionRemoval::remove(const QString &path, Disposal disposal,
                                                     const QStringList &treeFileNames)
{
    const Survey s = survey(path, treeFileNames);
    if (s.result != Result::Removable)
        return {s.result, {}};
    const bool toTrash = disposal == Disposal::TrashWhenPossible && trashUsable();
    if (s.others.isEmpty() && !s.syncToolFiles) {
        // All of the folder is the collection's: it goes whole, and comes back from the trash whole.
        // Links inside travel as links; removeRecursively deletes them without entering them.
        if (toTrash && QFile::moveToTrash(s.folder))
            return {Result::MovedToTrash, {}};
        return {QDir(s.folder).removeRecursively() ? Result::Deleted : Result::Failed, {}};
    }

    const QDir dir(s.folder);
    int trashed = 0;
    int deleted = 0;
    bool failed = false;
    for (const QString &name : s.ours) {
        const QString item = dir.filePath(name);
        if (toTrash && QFile::moveToTrash(item)) {
            ++trashed;
            continue;
        }
        const bool gone = name == CollectionFolder::resFolderName() ? QDir(item).removeRecursively()
                                                                    : QFile::remove(item);
        if (!gone) {
            // The tree files go last, so that what stays can still be told a collection and deleted.
            failed = true;
            break;
        }
        ++deleted;
    }
    Outcome outcome{Result::Failed, s.others};
    if (!failed)
        outcome.result = deleted == 0 ? Result::MovedToTrash : trashed == 0 ? Result::Deleted : Result::PartlyTrashed;
    return outcome;
}
