#pragma once

#include "cli/byte_output.h"

#include <QStringList>
#include <QTextStream>

struct UsageCommand;

// One command of pramo-cli: its arguments (after the command name), standard output and error.
// Standard output is there twice: as text for short output, and as bytes for output that can be
// big (a tree, a text). A command uses one of the two.
struct CliContext {
    QStringList args;
    QTextStream &out;
    QTextStream &err;
    ByteOutput &bytes;
    // The command's usage, for its messages.
    const UsageCommand &usage;
};

int runTreeCommand(CliContext &ctx);
int runTextCommand(CliContext &ctx);
int runListCommand(CliContext &ctx);
int runSearchCommand(CliContext &ctx);
int runExportCommand(CliContext &ctx);
int runImportCommand(CliContext &ctx);
