#pragma once

#include <QStringList>
#include <QTextStream>

// One command of pramo-cli: its arguments (after the command name), standard output and error.
struct CliContext {
    QStringList args;
    QTextStream &out;
    QTextStream &err;
};

int runTreeCommand(CliContext &ctx);
int runTextCommand(CliContext &ctx);
int runListCommand(CliContext &ctx);
int runSearchCommand(CliContext &ctx);
