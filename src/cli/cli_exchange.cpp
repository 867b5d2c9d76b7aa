// pramo-cli export and import: collections out to HTML and Markdown, other notebooks in.
#include "cli/cli_commands.h"
#include "cli/escaped_text.h"

#include "exchange/cherry_import.h"
#include "exchange/export_source.h"
#include "exchange/html_export.h"
#include "exchange/markdown_export.h"
#include "exchange/markdown_import.h"
#include "model/collection_list_store.h"
#include "model/collection_state.h"

#include <QFileInfo>

namespace {

constexpr int kUsage = 64;

// 0: all carried over; 1: done, with what was not carried over on stderr; 2: stopped.
int finish(CliContext &ctx, const char *command, const ExchangeError &error, const ExchangeNotes &notes)
{
    for (const ExchangeNote &note : notes)
        ctx.err << "pramo-cli " << command << ": " << escapeControls(note.english()) << "\n";
    if (error.isSet()) {
        ctx.err << "pramo-cli " << command << ": " << escapeControls(error.english()) << "\n";
        return 2;
    }
    return notes.isEmpty() ? 0 : 1;
}

// The collection list of the program folder, as the window's import fills it: no group, the
// folder's own name. Returns why it could not be written, or nothing.
QString addCollectionToList(const QString &folder)
{
    CollectionListStore store(CollectionListStore::defaultPath());
    if (store.load() == CollectionListStore::LoadResult::Unreadable)
        return store.path() + QStringLiteral(": the collection list cannot be read");
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    store.list().add(QString(), QFileInfo(absolute).fileName(), absolute);
    if (store.save() != 0)
        return store.path() + QStringLiteral(": the collection list cannot be written");
    return {};
}

} // namespace

int runExportCommand(CliContext &ctx)
{
    QStringList plain;
    QString treeFileName = CollectionState().tree_file_name;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("--tree-file") && i + 1 < ctx.args.size()) {
            treeFileName = ctx.args[++i].left(CollectionState::kTreeFileNameLimit);
        } else if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "pramo-cli export: unexpected argument \"" << escapeControls(a) << "\"\n";
            return kUsage;
        } else {
            plain.append(a);
        }
    }
    if (plain.size() != 3 || (plain[0] != QLatin1String("html") && plain[0] != QLatin1String("markdown"))) {
        ctx.err << "Usage: pramo-cli export html|markdown FOLDER OUTDIR [--tree-file NAME]\n";
        return kUsage;
    }
    ExchangeError error;
    QString damage;
    const ExportSource source = readExportSource(plain[1], treeFileName, &error, &damage);
    if (error.isSet())
        return finish(ctx, "export", error, {});
    ExportResult result = plain[0] == QLatin1String("html") ? exportHtml(source, plain[2])
                                                              : exportMarkdown(source, plain[2]);
    if (!damage.isEmpty())
        result.notes.prepend({{}, ExchangeNote::Kind::DataDamaged, damage});
    return finish(ctx, "export", result.error, result.notes);
}

int runImportCommand(CliContext &ctx)
{
    QStringList plain;
    bool addToList = false;
    for (const QString &a : ctx.args) {
        if (a == QLatin1String("--add-to-list")) {
            addToList = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "pramo-cli import: unexpected argument \"" << escapeControls(a) << "\"\n";
            return kUsage;
        } else {
            plain.append(a);
        }
    }
    if (plain.size() != 3 || (plain[0] != QLatin1String("markdown") && plain[0] != QLatin1String("cherrytree"))) {
        ctx.err << "Usage: pramo-cli import markdown|cherrytree SOURCE NEWFOLDER [--add-to-list]\n";
        return kUsage;
    }
    const ImportResult result = plain[0] == QLatin1String("markdown") ? importMarkdownFolder(plain[1], plain[2])
                                                                     : importCherryTree(plain[1], plain[2]);
    if (!result.error.isSet() && addToList) {
        const QString error = addCollectionToList(plain[2]);
        if (!error.isEmpty()) {
            finish(ctx, "import", {}, result.notes);
            ctx.err << "pramo-cli import: " << escapeControls(error) << "\n";
            return 2;
        }
    }
    return finish(ctx, "import", result.error, result.notes);
}
