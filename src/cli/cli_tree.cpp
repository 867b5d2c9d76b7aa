#include "cli/cli_commands.h"
#include "cli/escaped_text.h"

#include "formats/tree_file.h"
#include "formats/tree_file_scanner.h"
#include "model/collection_folder.h"
#include "model/collection_state.h"
#include "model/file_error_text.h"
#include "platform/safe_file.h"
#include "texts/texts.h"


namespace {

constexpr int kUsage = 64;

} // namespace

int runTreeCommand(CliContext &ctx)
{
    QString folder;
    QString treeFileName = CollectionState().tree_file_name;
    const QStringList &args = ctx.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--tree-file") && i + 1 < args.size()) {
            treeFileName = args[++i].left(CollectionState::kTreeFileNameLimit);
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else {
            ctx.err << "pramo-cli tree: unexpected argument \"" << escapeControls(args[i]) << "\"\n";
            return kUsage;
        }
    }
    if (folder.isEmpty()) {
        ctx.err << "Usage: pramo-cli tree FOLDER [--tree-file NAME]\n";
        return kUsage;
    }
    if (!CollectionFolder::isCollection(folder, treeFileName)) {
        ctx.err << tx(Txt::not_collection) << "\n";
        return 2;
    }

    const QString path = CollectionFolder::treeFilePath(folder, treeFileName);
    // The lines are printed as they are read, from the file's own bytes; only a line that is not
    // UTF-8 goes through the text the model would show for it. The file is read a piece at a
    // time, so that a tree of any size takes the same little memory.
    ByteOutput &out = ctx.bytes;
    const auto print = [&out](const TreeFile::LineBytes &line) {
        out.putSpaces(line.depth * 2);
        if (line.utf8)
            out.put(line.caption);
        else
            out.putUtf8(TreeFile::decodeField(line.caption));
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
    const int code = readFileInPieces(path, kReadWholeLimit, [&scanner](QByteArrayView piece) { return scanner.feed(piece); });
    const TreeFile::Content content = scanner.finish();
    out.flush();
    if (code) {
        ctx.err << escapeControls(path) << ": " << fileErrorText(code) << "\n";
        return 1;
    }
    if (content.damaged()) {
        ctx.err << escapeControls(content.errorText()) << "\n";
        return 1;
    }
    return 0;
}
