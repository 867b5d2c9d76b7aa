/*
 * Prints a collection's tree as indented lines, with the data reference, if any, after a tab. The
 * arguments and the folder are checked first, then readFileInPieces feeds the file to a
 * TreeFileScanner, which hands its lines to the print lambda. Errors are reported after the
 * reading, so lines already printed stand even when the exit code is 1; 2 means that the folder is
 * no collection.
 */
#include "cli/cli_commands.h"
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "formats/tree_file.h"
#include "formats/tree_file_scanner.h"
#include "model/collection_folder.h"
#include "platform/safe_file.h"

int runTreeCommand(CliContext &ctx)
{
    QString folder;
    QString treeFileName = CollectionFolder::defaultTreeFileName();
    const QStringList &args = ctx.args;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // After "--" nothing is an option, so a folder whose name starts with "-" can be given;
        // "-" alone is a folder too.
        const bool option = !optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-");
        if (option && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (option && a == QLatin1String("--tree-file")) {
            if (i + 1 == args.size())
                return usageError(ctx, QStringLiteral("--tree-file needs a NAME"));
            treeFileName = args[++i].left(CollectionFolder::kTreeFileNameLimit);
        } else if (!option && folder.isEmpty()) {
            folder = a;
        } else {
            return usageError(ctx, QStringLiteral("unexpected argument \"%1\"").arg(a));
        }
    }
    if (folder.isEmpty())
        return usageError(ctx, QStringLiteral("a FOLDER is needed"));
    if (!CollectionFolder::isCollection(folder, treeFileName)) {
        ctx.err << messagePrefix(ctx) << escapeControls(folder) << ": not a collection (it has no Res folder, or no "
                << escapeControls(treeFileName) << ")\n";
        return 2;
    }

    const QString path = CollectionFolder::treeFilePath(folder, treeFileName);
    // The lines are printed as they are read, from the file's own bytes; only a line that is not
    // UTF-8 goes through the text the model would show for it. The file is read a piece at a
    // time, so that a tree of any size takes the same little memory.
    ByteOutput &out = ctx.bytes;
    const auto print = [&out](const TreeFile::LineBytes &line) {
        // Two spaces for each level: depth 3 gives six, depth 0 none.
        out.putSpaces(line.depth * 2);
        if (line.utf8)
            out.put(line.caption);
        else
            out.putUtf8(TreeFile::decodeField(line.caption));
        // A line without a data reference gets no tab, so a script can tell the two kinds apart.
        if (!line.dataRef.empty()) {
            out.put('\t');
            if (line.utf8)
                out.put(line.dataRef);
            else
                out.putUtf8(TreeFile::decodeField(line.dataRef));
        }
        out.put('\n');
    };
    TreeFileScanner scanner(print);
    const FileError::Code code = readFileInPieces(path, kReadWholeLimit, [&scanner](QByteArrayView piece) { return scanner.feed(piece); });
    // The scanner is finished before the flush, so that whatever it may still hand to print goes
    // out too.
    const TreeFile::Content content = scanner.finish();
    out.flush();
    // A read error is reported ahead of damage, because a file that was not read to its end can
    // look damaged for that reason alone.
    if (code) {
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": " << englishFileError(code) << "\n";
        return 1;
    }
    if (content.damaged()) {
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": " << escapeControls(content.errorText()) << "\n";
        return 1;
    }
    return 0;
}
