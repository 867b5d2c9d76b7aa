#include "cli/cli_commands.h"
#include "cli/cli_messages.h"
#include "cli/cli_text_data.h"

#include "cli/escaped_text.h"
#include "formats/rtf_plain_text.h"
#include "model/data_kind.h"
#include "platform/mapped_file.h"

#include <QFileInfo>
#include <array>

namespace {

int printFormattedText(CliContext &ctx, const QString &path, const QByteArray &bytes)
{
    // Printed as it is read: a text of hundreds of megabytes is never held whole.
    ByteOutput &out = ctx.bytes;
    const RtfReadStatus status = rtfToPlainText(bytes, [&out](QStringView piece) { out.putUtf8(piece); });
    out.flush();
    if (!status.damaged)
        return 0;
    ctx.err << messagePrefix(ctx) << escapeControls(path) << ": damaged RTF: "
            << escapeControls(status.problem.english()) << "\n";
    return 1;
}

struct Printer {
    const char *prefix;  // the kind code that starts a data file's name
    DataKind kind;
    int (*print)(CliContext &, const QString &path, const QByteArray &bytes);
};

constexpr std::array kPrinters{
    Printer{"MR", DataKind::FormattedText, printFormattedText},
    Printer{"MS", DataKind::PlainText, printPlainTextFile},
    Printer{"IM", DataKind::Images, printPictureFile},
};

} // namespace

int runTextCommand(CliContext &ctx)
{
    QStringList args = ctx.args;
    if (!args.isEmpty() && args.first() == QLatin1String("--"))
        args.removeFirst();
    else if (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')) && args.first() != QLatin1String("-"))
        return usageError(ctx, QStringLiteral("unexpected argument \"%1\"").arg(args.first()));
    if (args.isEmpty())
        return usageError(ctx, QStringLiteral("a FILE is needed"));
    if (args.size() > 1)
        return usageError(ctx, QStringLiteral("one FILE only, not \"%1\" too").arg(args[1]));
    const QString path = args.first();
    const QFileInfo info(path);
    const QString name = info.fileName();
    const Printer *printer = nullptr;
    for (const Printer &p : kPrinters) {
        if (!printer && name.startsWith(QLatin1String(p.prefix)))
            printer = &p;
    }
    if (name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        printer = &kPrinters[0];
    if (!printer) {
        ctx.err << messagePrefix(ctx) << escapeControls(path)
                << ": not a node data file (its name starts with none of MS, MR, IM)\n";
        return 2;
    }
    // The program's own rule: only a regular file, and no more than one node's data may take.
    // Mapped, not read: copying a big file into fresh memory took a fifth of the command's time.
    MappedFile file;
    if (const int code = file.open(path, dataFileSizeLimit(printer->kind))) {
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": " << englishFileError(code) << "\n";
        return 2;
    }
    const int result = printer->print(ctx, path, file.bytes());
    if (file.wasCutShort()) {
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": the file was cut short while it was read\n";
        return 2;
    }
    return result;
}
