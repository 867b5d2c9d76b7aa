/*
 * Lists the conflict copies in the collections of the given folders, one line of tab-separated
 * fields for each copy. All folders are resolved before the first line is printed, so one that
 * yields no collection ends the command with 2 and nothing on standard output. A collection's tree
 * file is read only when it has copies, to find the titles of the nodes they belong to. The exit
 * code is 0 when at least one copy was listed and 1 when there was none.
 */
#include "cli/cli_commands.h"
#include "cli/cli_folders.h"
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "formats/tree_file.h"
#include "model/collection_folder.h"
#include "model/conflict_copies.h"
#include "model/node_data_ref.h"
#include "platform/safe_file.h"

#include <QHash>

namespace {

// The title of each node by its data file's name, from the collection's tree file as it stands.
QHash<QString, QString> titlesByDataFile(const QString &folder)
{
    QHash<QString, QString> titles;
    QByteArray bytes;
    // A nonzero result leaves the map empty: the copies are still listed, with an empty title.
    if (readFileWhole(CollectionFolder::treeFilePath(folder, CollectionFolder::defaultTreeFileName()), &bytes))
        return titles;
    TreeFile::scan(bytes, [&titles](const TreeFile::LineBytes &line) {
        const NodeDataRef ref{TreeFile::decodeField(line.dataRef)};
        // Nodes can share a data file; the first one scanned gives the title.
        if (!ref.fileName().isEmpty() && !titles.contains(ref.fileName()))
            titles.insert(ref.fileName(), TreeFile::decodeField(line.caption));
    });
    return titles;
}

} // namespace

int runConflictsCommand(CliContext &ctx)
{
    QStringList folders;
    bool optionsEnded = false;
    for (const QString &a : ctx.args) {
        if (!optionsEnded && a == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-"))
            return usageError(ctx, QStringLiteral("unexpected argument \"%1\"").arg(a));
        else
            folders.append(a);
    }
    if (folders.isEmpty())
        return usageError(ctx, QStringLiteral("a FOLDER is needed"));

    std::vector<SearchCollection> collections;
    for (const QString &folder : folders) {
        QString reason;
        std::vector<SearchCollection> found = collectionsOf(folder, &reason);
        if (found.empty()) {
            ctx.err << messagePrefix(ctx) << escapeControls(folder) << ": " << reason << "\n";
            return 2;
        }
        std::move(found.begin(), found.end(), std::back_inserter(collections));
    }
    qint64 count = 0;
    // The slash belongs to the prefix, so that a name which only begins alike does not match, and
    // cutting the prefix off leaves the bare file name that the titles are keyed by.
    const QString res = CollectionFolder::resFolderName() + QLatin1Char('/');
    for (const SearchCollection &collection : collections) {
        const std::vector<ConflictCopy> copies = findConflictCopies(collection.folder);
        if (copies.empty())
            continue;
        const QHash<QString, QString> titles = titlesByDataFile(collection.folder);
        for (const ConflictCopy &c : copies) {
            // A copy of the tree file belongs to no one node.
            const QString title = c.original.startsWith(res) ? titles.value(c.original.mid(res.size())) : QString();
            ctx.out << escapeControls(collection.displayName) << '\t' << escapeControls(title) << '\t'
                    << escapeControls(c.original) << '\t' << escapeControls(c.copy) << '\t'
                    << c.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\t' << escapeControls(c.device)
                    << '\n';
            ++count;
        }
    }
    ctx.out.flush();
    return count > 0 ? 0 : 1;
}
