#include "cli/cli_commands.h"

#include "formats/tree_file.h"
#include "model/collection_folder.h"
#include "model/collection_state.h"
#include "texts/texts.h"

#include <QFile>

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
            ctx.err << "pramo-cli tree: unexpected argument \"" << args[i] << "\"\n";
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

    QFile file(CollectionFolder::treeFilePath(folder, treeFileName));
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << file.fileName() << ": " << file.errorString() << "\n";
        return 1;
    }
    const TreeFile::Content content = TreeFile::read(file.readAll());
    for (const TreeFile::Line &line : content.lines) {
        ctx.out << QString(line.depth * 2, QLatin1Char(' ')) << line.caption;
        if (!line.dataRef.isEmpty())
            ctx.out << '\t' << line.dataRef;
        ctx.out << '\n';
    }
    ctx.out.flush();
    if (content.damaged()) {
        ctx.err << content.errorText() << "\n";
        return 1;
    }
    return 0;
}
