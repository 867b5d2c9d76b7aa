// pramo-cli export and import: collections out to HTML and Markdown, other notebooks in.
#include "cli/cli_commands.h"
#include "cli/escaped_text.h"

#include "exchange/export_source.h"
#include "exchange/html_export.h"
#include "model/collection_state.h"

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
    ExportResult result = exportHtml(source, plain[2]);
    if (!damage.isEmpty())
        result.notes.prepend({{}, ExchangeNote::Kind::DataDamaged, damage});
    return finish(ctx, "export", result.error, result.notes);
}
