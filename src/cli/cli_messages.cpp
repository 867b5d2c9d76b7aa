#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "platform/file_error.h"
#include "usage/usage_text.h"

#include <array>

namespace {

struct FileErrorText {
    int code;
    const char *text;
};

// The codes of the program's own message table, in the words of its English language file.
constexpr std::array kFileErrors{
    FileErrorText{2, "file not found"},
    FileErrorText{3, "path not found"},
    FileErrorText{4, "too many open files"},
    FileErrorText{5, "access denied"},
    FileErrorText{12, "invalid access mode"},
    FileErrorText{15, "invalid drive number"},
    FileErrorText{16, "cannot remove the current directory"},
    FileErrorText{100, "disk read error"},
    FileErrorText{101, "disk write error"},
    FileErrorText{102, "file not assigned"},
    FileErrorText{103, "file not open"},
    FileErrorText{104, "file not open for input"},
    FileErrorText{105, "file not open for output"},
    FileErrorText{106, "invalid number"},
    FileErrorText{150, "the disk is write-protected"},
    FileErrorText{kFileErrorNotRegular, "not a regular file: data is read from regular files only"},
    FileErrorText{kFileErrorTooLarge,
                  "too large: the data of one node takes at most 512 MiB of text or 1 GiB of pictures"},
};

} // namespace

QString messagePrefix(const CliContext &ctx)
{
    return QStringLiteral("pramo-cli ") + QLatin1String(ctx.usage.name.data(), qsizetype(ctx.usage.name.size()))
        + QStringLiteral(": ");
}

int usageError(CliContext &ctx, const QString &reason)
{
    ctx.err << messagePrefix(ctx) << escapeControls(reason) << '\n'
            << QString::fromStdString(commandUsageLine(pramoCliUsage(), ctx.usage));
    ctx.err.flush();
    return kUsageExit;
}

QString englishFileError(int code)
{
    // The system's cause that a code may carry is for the window's message.
    code = fileErrorTableCode(code);
    for (const FileErrorText &e : kFileErrors) {
        if (e.code == code)
            return QString::fromLatin1(e.text);
    }
    return QStringLiteral("unrecognised file error");
}
