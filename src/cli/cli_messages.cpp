/*
 * Builds the messages that commands write to standard error. A message starts with messagePrefix,
 * usageError adds the usage line to it, and englishFileError looks an error code up in a fixed
 * table.
 */
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "platform/file_error.h"
#include "usage/usage_text.h"

#include <array>

namespace {

// One row of the table: a code in the form fileErrorTableCode returns, and its text, kept to ASCII
// because it is read back as Latin-1.
struct FileErrorText {
    int code;
    const char *text;
};

// The codes of the program's own message table, in the words of its English language file.
constexpr std::array kFileErrors{
    FileErrorText{FileError::NotFound, "file not found"},
    FileErrorText{FileError::PathNotFound, "path not found"},
    FileErrorText{FileError::TooManyOpen, "too many open files"},
    FileErrorText{FileError::AccessDenied, "access denied"},
    FileErrorText{FileError::InvalidAccess, "invalid access mode"},
    FileErrorText{FileError::InvalidDrive, "invalid drive number"},
    FileErrorText{FileError::CurrentFolder, "cannot remove the current directory"},
    FileErrorText{FileError::ReadFailed, "disk read error"},
    FileErrorText{FileError::WriteFailed, "disk write error"},
    FileErrorText{FileError::NotAssigned, "file not assigned"},
    FileErrorText{FileError::NotOpen, "file not open"},
    FileErrorText{FileError::NotOpenForInput, "file not open for input"},
    FileErrorText{FileError::NotOpenForOutput, "file not open for output"},
    FileErrorText{FileError::InvalidNumber, "invalid number"},
    FileErrorText{FileError::WriteProtected, "the disk is write-protected"},
    FileErrorText{FileError::NotRegular, "not a regular file: data is read from regular files only"},
    FileErrorText{FileError::TooLarge,
                  "too large: the data of one node takes at most 512 MiB of text or 1 GiB of pictures"},
};

} // namespace

QString messagePrefix(const CliContext &ctx)
{
    // The name is passed with its length, so it needs no closing zero.
    return QStringLiteral("pramo-cli ") + QLatin1String(ctx.usage.name.data(), qsizetype(ctx.usage.name.size()))
        + QStringLiteral(": ");
}

int usageError(CliContext &ctx, const QString &reason)
{
    // The reason is escaped because it can quote an argument as it was typed.
    ctx.err << messagePrefix(ctx) << escapeControls(reason) << '\n'
            << QString::fromStdString(commandUsageLine(pramoCliUsage(), ctx.usage));
    ctx.err.flush();
    return kUsageExit;
}

QString englishFileError(int code)
{
    // The system's cause that a code may carry is for the window's message.
    code = fileErrorTableCode(code);
    // The first row with the code gives the text. A code without a row gets the general wording
    // below rather than an empty string, so a message always says something after its colon.
    for (const FileErrorText &e : kFileErrors) {
        if (e.code == code)
            return QString::fromLatin1(e.text);
    }
    return QStringLiteral("unrecognised file error");
}
