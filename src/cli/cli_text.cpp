#include "cli/cli_commands.h"
#include "cli/cli_text_data.h"

#include "formats/rtf_plain_text.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

int printFormattedText(CliContext &ctx, const QString &path, const QByteArray &bytes)
{
    const RtfPlainTextResult result = rtfToPlainText(bytes);
    ctx.out << result.text;
    ctx.out.flush();
    if (!result.status.damaged)
        return 0;
    ctx.err << "pramo-cli text: " << path << ": damaged RTF: " << result.status.problem.english() << "\n";
    return 1;
}

struct Printer {
    const char *prefix;  // the kind code that starts a data file's name
    int (*print)(CliContext &, const QString &path, const QByteArray &bytes);
};

constexpr std::array kPrinters{
    Printer{"MR", printFormattedText},
    Printer{"MS", printPlainTextFile},
    Printer{"IM", printPictureFile},
};

} // namespace

int runTextCommand(CliContext &ctx)
{
    if (ctx.args.size() != 1) {
        ctx.err << "Usage: pramo-cli text FILE\n";
        return 64;
    }
    const QString path = ctx.args.first();
    const QFileInfo info(path);
    const QString name = info.fileName();
    auto print = name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) ? printFormattedText : nullptr;
    for (const Printer &p : kPrinters) {
        if (!print && name.startsWith(QLatin1String(p.prefix)))
            print = p.print;
    }
    if (!print) {
        ctx.err << "pramo-cli text: " << path
                << ": not a node data file (its name starts with none of MS, MR, IM)\n";
        return 2;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << "pramo-cli text: " << path << ": " << file.errorString() << "\n";
        return 2;
    }
    return print(ctx, path, file.readAll());
}
