#include "cli/cli_text_data.h"

#include "formats/picture_records.h"
#include "formats/plain_text_file.h"

#include <QFile>
#include <optional>

namespace {

std::optional<QByteArray> readFile(CliContext &ctx, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ctx.err << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    return bytes;
}

} // namespace

int PrintPlainTextFile(CliContext &ctx, const QString &path)
{
    const auto bytes = readFile(ctx, path);
    if (!bytes)
        return 1;
    for (const QString &line : ReadPlainTextFile(*bytes).lines)
        ctx.out << line << "\n";
    return 0;
}

int PrintPictureFile(CliContext &ctx, const QString &path)
{
    const auto bytes = readFile(ctx, path);
    if (!bytes)
        return 1;
    const PictureRecords read = ReadPictureRecords(*bytes);
    for (const PictureRecord &r : read.records) {
        const QSize size = r.displaySize.value_or(r.picture.size());
        ctx.out << size.width() << "x" << size.height();
        if (!r.text.isEmpty())
            ctx.out << "\t" << r.text;
        ctx.out << "\n";
    }
    ctx.out.flush();
    if (!read.error.isEmpty()) {
        ctx.err << path << ": " << read.error << "\n";
        return 1;
    }
    return 0;
}
