#pragma once

#include <string_view>
#include <vector>

// What a program's command line means, written once: the --help texts, the manual page and the
// shell completion are all made from it. Plain C++, so that pramo can answer --help before it
// loads a toolkit.
//
// Texts are paragraphs without line breaks; each form wraps them itself. In a synopsis or a term,
// a word that starts with "-" is an option, a word in capitals stands for a value
// (FOLDER, FILE, PATH and NAME complete as folders or files; any other as nothing), and the
// others are written as they stand.

// An option, an exit code, a variable or a file, with what it means.
struct UsageItem {
    std::string_view term;
    std::string_view text;
};

struct UsageCommand {
    std::string_view name;
    // After the name: "FOLDER [--tree-file NAME]".
    std::string_view arguments;
    // One line for the list of commands.
    std::string_view summary;
    std::vector<std::string_view> description;
    // Each option's term is its name, then its value's word when it takes one ("--tree-file NAME").
    std::vector<UsageItem> options;
    // The words of the arguments that are not options, in order; the last may end in "..." when
    // it can be given more than once.
    std::vector<std::string_view> operands;
    std::vector<UsageItem> exitStatus;
};

struct ProgramUsage {
    std::string_view name;
    // The manual's NAME line: "pramo-cli - ...".
    std::string_view purpose;
    // Each line is one way to call the program, after its name; the usage of every command
    // comes before them.
    std::vector<std::string_view> synopsis;
    std::vector<std::string_view> description;
    std::vector<UsageItem> options;
    std::vector<std::string_view> operands;
    std::vector<UsageCommand> commands;
    std::vector<UsageItem> exitStatus;
    std::vector<UsageItem> environment;
    std::vector<UsageItem> files;
    // A command line and what it does.
    std::vector<UsageItem> examples;
    std::vector<std::string_view> seeAlso;
};

const ProgramUsage &pramoUsage();
const ProgramUsage &pramoCliUsage();

// The release these texts describe, "0.1".
std::string_view programVersion();
