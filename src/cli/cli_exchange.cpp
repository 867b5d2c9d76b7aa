// pramo-cli export and import: collections out to HTML and Markdown, other notebooks in.
#include "cli/cli_commands.h"
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "exchange/cherry_import.h"
#include "exchange/export_source.h"
#include "exchange/html_export.h"
#include "exchange/markdown_export.h"
#include "exchange/markdown_import.h"
#include "model/collection_list_store.h"
#include "model/collection_folder.h"

#include <QFileInfo>
#include <QHash>

namespace {

// 0: all carried over; 1: done, with what was not carried over on stderr; 2: stopped.
int finish(CliContext &ctx, const ExchangeError &error, const ExchangeNotes &notes)
{
    // The notes are printed before the error is looked at, so a run that stopped still tells what
    // it had not carried over.
    for (const ExchangeNote &note : notes) {
        ctx.err << messagePrefix(ctx)
                << escapeControls(note.english(note.fileError ? englishFileError(note.fileError) : QString())) << "\n";
    }
    if (error.isSet()) {
        ctx.err << messagePrefix(ctx)
                << escapeControls(error.english(error.fileError ? englishFileError(error.fileError) : QString()))
                << "\n";
        return 2;
    }
    return notes.isEmpty() ? 0 : 1;
}

// The collection list of the program folder, as the window's import fills it: no group, the
// folder's own name. Returns why it could not be written, or nothing.
QString addCollectionToList(const QString &folder)
{
    CollectionListStore store(CollectionListStore::defaultPath());
    // Going on from an unreadable list could let the save below replace it with one that holds
    // little more than the new entry.
    if (store.load() == CollectionListStore::LoadResult::Unreadable)
        return store.path() + QStringLiteral(": the collection list cannot be read: ")
               + englishFileError(store.errorCode());
    // The list is used from other working directories too, so a relative operand is made absolute:
    // "notes" given in /home/u is stored as "/home/u/notes" under the name "notes".
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    store.list().add(QString(), QFileInfo(absolute).fileName(), absolute);
    if (const int code = store.save())
        return store.path() + QStringLiteral(": the collection list cannot be written: ") + englishFileError(code);
    return {};
}

// The operands, and the options named in takesValue (with their values) or flags; after "--"
// every argument is an operand. Returns false after a usage error was said.
bool parse(CliContext &ctx, const QStringList &flags, const QStringList &takesValue, QStringList *operands,
           QHash<QString, QString> *options)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        // A lone "-" is an operand. The first "--" still counts as an option here, so that the
        // next branch can take it; after that optionsEnded makes every argument an operand, a
        // second "--" included.
        const bool option = !optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-");
        if (option && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (option && flags.contains(a)) {
            options->insert(a, {});
        } else if (option && takesValue.contains(a)) {
            // The value is whatever argument comes next, even one that begins with a dash. The ++i
            // below steps over it, so that it is not read again as an operand. When an option is
            // repeated, its last value stays.
            if (i + 1 == ctx.args.size()) {
                usageError(ctx, QStringLiteral("%1 needs a value").arg(a));
                return false;
            }
            options->insert(a, ctx.args[++i]);
        } else if (option) {
            usageError(ctx, QStringLiteral("unexpected argument \"%1\"").arg(a));
            return false;
        } else {
            operands->append(a);
        }
    }
    return true;
}

// Checks that the operands are a form, a source and a target, and that the form is one of the two
// given. Like parse, it has already printed the usage error when it returns false.
bool formOf(CliContext &ctx, const QStringList &operands, const char *first, const char *second)
{
    // The count is checked first because operands[0] is read below. With too many, operands[3] is
    // the first one over and is the one named.
    if (operands.size() != 3) {
        usageError(ctx, operands.size() < 3 ? QStringLiteral("a form, a source and a target are needed")
                                            : QStringLiteral("unexpected argument \"%1\"").arg(operands[3]));
        return false;
    }
    if (operands[0] != QLatin1String(first) && operands[0] != QLatin1String(second)) {
        // All three texts go into one arg call: in a chain of calls, a "%2" typed by the user
        // would be replaced as well.
        usageError(ctx, QStringLiteral("unknown form \"%1\" (%2 or %3)")
                            .arg(operands[0], QLatin1String(first), QLatin1String(second)));
        return false;
    }
    return true;
}

} // namespace

int runExportCommand(CliContext &ctx)
{
    QStringList operands;
    QHash<QString, QString> options;
    // The order matters: formOf looks at the operands that parse has filled in, and is skipped
    // when parse has failed.
    if (!parse(ctx, {}, {QStringLiteral("--tree-file")}, &operands, &options)
        || !formOf(ctx, operands, "html", "markdown"))
        return kUsageExit;
    // A name given by the user is cut to the length limit for tree file names, without a message.
    const QString treeFileName =
        options.value(QStringLiteral("--tree-file"), CollectionFolder::defaultTreeFileName())
            .left(CollectionFolder::kTreeFileNameLimit);
    ExchangeError error;
    QString damage;
    const ExportSource source = readExportSource(operands[1], treeFileName, &error, &damage);
    // A source that could not be read ends the command before either exporter is called with the
    // target.
    if (error.isSet())
        return finish(ctx, error, {});
    ExportResult result = operands[0] == QLatin1String("html") ? exportHtml(source, operands[2])
                                                                 : exportMarkdown(source, operands[2]);
    // Damage in the source does not stop the export. It becomes the first note, and since the
    // notes are then not empty, even an export without an error returns 1.
    if (!damage.isEmpty())
        result.notes.prepend({{}, ExchangeNote::Kind::DataDamaged, damage});
    return finish(ctx, result.error, result.notes);
}

int runImportCommand(CliContext &ctx)
{
    QStringList operands;
    QHash<QString, QString> options;
    if (!parse(ctx, {QStringLiteral("--add-to-list")}, {}, &operands, &options)
        || !formOf(ctx, operands, "markdown", "cherrytree"))
        return kUsageExit;
    const ImportResult result = operands[0] == QLatin1String("markdown") ? importMarkdownFolder(operands[1], operands[2])
                                                                          : importCherryTree(operands[1], operands[2]);
    // The list is touched only after an import without an error, so a failed one adds no entry.
    if (!result.error.isSet() && options.contains(QStringLiteral("--add-to-list"))) {
        const QString error = addCollectionToList(operands[2]);
        if (!error.isEmpty()) {
            // Called only to print the import's notes; its return value is dropped, because the
            // failed list entry makes the result 2. The imported collection stays in the target
            // folder.
            finish(ctx, {}, result.notes);
            ctx.err << messagePrefix(ctx) << escapeControls(error) << "\n";
            return 2;
        }
    }
    return finish(ctx, result.error, result.notes);
}
