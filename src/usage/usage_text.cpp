/*
 * Turns a program's usage tables into the plain text of its help, and takes option terms apart
 * into names and values. helpText and commandHelpText start with usage lines, then add paragraphs
 * and headed lists, both of which pass through one word wrapper. Everything is appended to a
 * single string, and each block after the usage lines puts a blank line before itself. The usage
 * lines themselves are not wrapped.
 */
#include "usage/usage_text.h"

#include <algorithm>

namespace {

constexpr size_t kWidth = 79;
// A term longer than this puts its text on the next line.
constexpr size_t kLongestTermBeside = 20;

constexpr UsageItem kCommandHelp{"--help, -h", "Shows this text."};

// text wrapped at word boundaries, every line indented; the first line starts firstColumn in
// (a term may stand before it) and takes its own indentation from there.
void appendWrapped(std::string &out, std::string_view text, size_t indent, size_t firstColumn)
{
    size_t column = firstColumn;
    bool lineStarted = false;
    size_t pos = 0;
    while (pos < text.size()) {
        // Runs of spaces, leading and trailing ones too, are skipped here; the single space
        // between words is put back below.
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        const size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        // The 1 is the space before the word: at column 74 a word of 4 ends at 79 and stays, one
        // of 5 moves down. The first word of a line is never moved, so a word wider than the line
        // stands whole.
        if (lineStarted && column + 1 + word.size() > kWidth) {
            out += '\n';
            column = 0;
            lineStarted = false;
        }
        if (column < indent) {
            out.append(indent - column, ' ');
            column = indent;
        }
        if (lineStarted) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStarted = true;
        pos = end;
    }
    // Added for an empty text too, so that a term without one still ends its line.
    out += '\n';
}

void appendParagraphs(std::string &out, const std::vector<std::string_view> &paragraphs)
{
    for (std::string_view p : paragraphs) {
        out += '\n';
        appendWrapped(out, p, 0, 0);
    }
}

void appendItems(std::string &out, std::string_view heading, const std::vector<UsageItem> &items)
{
    if (items.empty())
        return;
    // Long terms are left out of the width, or one of them would push every text to the right.
    // With terms of 10 and 30 characters the texts start at column 14: the short term is padded to
    // it, the long one has its text on the next line, also at 14.
    size_t termWidth = 0;
    for (const UsageItem &item : items) {
        if (item.term.size() <= kLongestTermBeside)
            termWidth = std::max(termWidth, item.term.size());
    }
    const size_t textColumn = 2 + termWidth + 2;
    out += '\n';
    out += heading;
    out += ":\n";
    for (const UsageItem &item : items) {
        out += "  ";
        out += item.term;
        size_t column = 2 + item.term.size();
        if (item.term.size() > kLongestTermBeside) {
            out += '\n';
            column = 0;
        }
        appendWrapped(out, item.text, textColumn, column);
    }
}

} // namespace

// The match is exact. The result points into the program's own list, so it is valid only while
// that list is unchanged; nullptr when no command has the name.
const UsageCommand *findCommand(const ProgramUsage &program, std::string_view name)
{
    for (const UsageCommand &c : program.commands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

std::vector<UsageItem> commandOptions(const UsageCommand &command)
{
    // A copy, so that the shared table does not gain another --help at each call.
    std::vector<UsageItem> options = command.options;
    options.push_back(kCommandHelp);
    return options;
}

std::vector<std::string_view> optionNames(const UsageItem &option)
{
    std::vector<std::string_view> names;
    std::string_view rest = option.term;
    while (!rest.empty()) {
        const size_t comma = rest.find(", ");
        // Without a comma the count is npos and the whole rest is taken. "--help, -h" gives
        // "--help", then "-h"; the names are views into the term's characters.
        std::string_view one = rest.substr(0, comma);
        names.push_back(one.substr(0, one.find(' ')));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    return names;
}

std::string_view optionValue(const UsageItem &option)
{
    // Only the part after the last comma is searched. Otherwise the space in "--help, -h" would
    // make "-h" look like a value.
    const size_t comma = option.term.rfind(", ");
    const std::string_view last = comma == std::string_view::npos ? option.term : option.term.substr(comma + 2);
    const size_t space = last.find(' ');
    return space == std::string_view::npos ? std::string_view() : last.substr(space + 1);
}

std::string versionText(const ProgramUsage &program)
{
    std::string out(program.name);
    out += " (Pramo#) ";
    out += programVersion();
    out += '\n';
    return out;
}

std::string commandUsageLine(const ProgramUsage &program, const UsageCommand &command)
{
    std::string out = "Usage: ";
    out += program.name;
    out += ' ';
    out += command.name;
    if (!command.arguments.empty()) {
        out += ' ';
        out += command.arguments;
    }
    out += '\n';
    return out;
}

std::string usageLines(const ProgramUsage &program)
{
    std::vector<std::string> lines;
    // Cuts off the 7 characters of "Usage: ", since only the first line of the whole list carries
    // them; the others get 7 spaces and line up under it.
    for (const UsageCommand &c : program.commands)
        lines.push_back(commandUsageLine(program, c).substr(7));
    for (std::string_view line : program.synopsis)
        lines.push_back(std::string(program.name) + ' ' + std::string(line) + '\n');
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i == 0 ? "Usage: " : "       ") + lines[i];
    return out;
}

std::string helpText(const ProgramUsage &program)
{
    std::string out = usageLines(program);
    appendParagraphs(out, program.description);
    std::vector<UsageItem> commands;
    for (const UsageCommand &c : program.commands)
        commands.push_back({c.name, c.summary});
    appendItems(out, "Commands", commands);
    appendItems(out, "Options", program.options);
    appendItems(out, "Exit status", program.exitStatus);
    appendItems(out, "Environment", program.environment);
    out += '\n';
    std::string more;
    if (!program.commands.empty()) {
        more += "\"";
        more += program.name;
        more += " COMMAND --help\" shows a command's own text; ";
    }
    more += "\"man ";
    more += program.name;
    more += "\" shows all.";
    appendWrapped(out, more, 0, 0);
    return out;
}

std::string commandHelpText(const ProgramUsage &program, const UsageCommand &command)
{
    std::string out = commandUsageLine(program, command);
    appendParagraphs(out, command.description);
    appendItems(out, "Options", commandOptions(command));
    appendItems(out, "Exit status", command.exitStatus);
    return out;
}
