#pragma once

#include "cli/cli_commands.h"

// The exit code of a wrong command line, as sysexits.h has it.
constexpr int kUsageExit = 64;

// "pramo-cli tree: ", which starts every message of the command on standard error.
QString messagePrefix(const CliContext &ctx);
// The reason on a line of its own, then the command's usage; returns kUsageExit.
int usageError(CliContext &ctx, const QString &reason);
// The English text of an input/output error code, for scripts and their logs.
QString englishFileError(int code);
