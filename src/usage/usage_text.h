#pragma once

#include "usage/program_usage.h"

#include <string>

// The texts a program prints for --help and --version, wrapped to a terminal of 80 columns.
std::string helpText(const ProgramUsage &program);
std::string commandHelpText(const ProgramUsage &program, const UsageCommand &command);
// "pramo-cli (Pramo#) 0.1".
std::string versionText(const ProgramUsage &program);
// "Usage: pramo [--] [FOLDER]\n" and a line for every other way to call the program.
std::string usageLines(const ProgramUsage &program);
// "Usage: pramo-cli tree FOLDER [--tree-file NAME]\n", for a command line that was wrong.
std::string commandUsageLine(const ProgramUsage &program, const UsageCommand &command);

const UsageCommand *findCommand(const ProgramUsage &program, std::string_view name);
// A command's options with --help, which every command has.
std::vector<UsageItem> commandOptions(const UsageCommand &command);
// The option's name alone: "--tree-file" of "--tree-file NAME"; an option with several names
// ("--help, -h") gives each.
std::vector<std::string_view> optionNames(const UsageItem &option);
// The word of the value the option takes ("NAME"), or empty.
std::string_view optionValue(const UsageItem &option);
