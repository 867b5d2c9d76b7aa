/*
 * Prints the collection list as plain lines for scripts: either the group names, or group, name
 * and folder parted by tabs. The arguments are checked before the list is loaded, so a wrong
 * command line is refused before the file is touched. The exit code is 0 for a printed list, 2
 * when it can't be loaded, and that of usageError for wrong arguments.
 */
#include "cli/cli_commands.h"
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "formats/collection_list_file.h"
#include "model/collection_list_store.h"
#include "platform/file_error.h"

int runListCommand(CliContext &ctx)
{
    bool groups = false;
    QString path;
    const QStringList &args = ctx.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--groups")) {
            groups = true;
        } else if (args[i] == QLatin1String("--list-file") && i + 1 < args.size() && path.isEmpty()) {
            path = args[++i];
        } else {
            // A second --list-file, or one with no value after it, also ends up here.
            return usageError(ctx, QStringLiteral("unexpected argument \"%1\"").arg(args[i]));
        }
    }
    if (path.isEmpty())
        path = CollectionListStore::defaultPath();

    // Unlike the program, a script's look at the list never creates the file.
    CollectionListStore store(path);
    if (store.loadWithoutCreating() != CollectionListStore::LoadResult::Loaded) {
        const int code = store.errorCode();
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": file error " << fileErrorTableCode(code) << ": "
                << englishFileError(code) << "\n";
        return 2;
    }
    const CollectionListFile &list = store.list();
    if (groups) {
        for (const QString &group : list.groups())
            ctx.out << group << '\n';
        return 0;
    }
    // Empty lines name no collection, so a script sees only the entries that do.
    const QList<CollectionListEntry> entries = list.allCollections();
    // Entries and lines are read by the same index, so line i tells whether entry i came from an
    // empty line.
    const QStringList lines = list.lines();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const CollectionListEntry &entry = entries.at(i);
        ctx.out << entry.group << '\t' << entry.name << '\t' << entry.folder << '\n';
    }
    return 0;
}
