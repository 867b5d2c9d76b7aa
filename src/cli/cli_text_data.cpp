/*
 * Prints the content of plain-text and picture data files. Both functions parse the whole file
 * first, print what was read, flush it, and only then report a problem, so a damaged file still
 * yields its readable part along with exit code 1.
 */
#include "cli/cli_text_data.h"
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "formats/picture_records.h"
#include "formats/plain_text_file.h"

int printPlainTextFile(CliContext &ctx, const QString &path, const QByteArray &bytes)
{
    const PlainTextFile read = readPlainTextFile(bytes);
    for (const QString &line : read.lines) {
        ctx.bytes.putUtf8(line);
        ctx.bytes.put('\n');
    }
    ctx.bytes.flush();
    if (read.problem.isSet()) {
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": " << escapeControls(read.problem.english()) << "\n";
        return 1;
    }
    return 0;
}

int printPictureFile(CliContext &ctx, const QString &path, const QByteArray &bytes)
{
    const RawPictureRecords read = readRawPictureRecords(bytes);
    for (const PictureRecordOf<RawImage> &r : read.records) {
        // The display size wins where the record has one; otherwise the picture's own size is
        // shown, as in "640x480".
        const QSize size = r.displaySize.value_or(r.picture.size);
        ctx.out << size.width() << "x" << size.height();
        if (!r.text.isEmpty())
            ctx.out << "\t" << r.text;
        ctx.out << "\n";
    }
    ctx.out.flush();
    if (read.problem.isSet()) {
        ctx.err << messagePrefix(ctx) << escapeControls(path) << ": " << escapeControls(read.problem.english()) << "\n";
        return 1;
    }
    return 0;
}
