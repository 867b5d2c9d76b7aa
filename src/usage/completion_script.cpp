/*
 * Generates completion scripts for bash and zsh as text from one description of the program's
 * commands, options and operands. Both generators sort value and operand words into folders, files
 * and others through valueKind. The bash script carries the logic itself: it finds the command,
 * counts operands and picks what to offer. The zsh script leaves that to _arguments, which gets
 * one spec per option and operand, first for the program and then for the chosen command. Nothing
 * is written to disk here; the caller gets the whole script as a string.
 */
#include "usage/completion_script.h"
#include "usage/usage_text.h"

#include <cctype>

namespace {

enum class ValueKind { None, Folder, File };

// The dots of a repeated operand are ignored, so "FILE..." is a file like "FILE". The match is
// exact and in capitals; other words give None.
ValueKind valueKind(std::string_view word)
{
    if (word.ends_with("..."))
        word.remove_suffix(3);
    if (word == "FOLDER")
        return ValueKind::Folder;
    if (word == "FILE" || word == "PATH" || word == "NAME")
        return ValueKind::File;
    return ValueKind::None;
}

std::string joined(const std::vector<std::string_view> &words)
{
    std::string out;
    for (std::string_view w : words) {
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

std::vector<std::string_view> allOptionNames(const std::vector<UsageItem> &options)
{
    std::vector<std::string_view> names;
    for (const UsageItem &o : options) {
        for (std::string_view n : optionNames(o))
            names.push_back(n);
    }
    return names;
}

// A word for the shell inside single quotes.
std::string singleQuoted(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so the string is closed, an escaped quote
        // added and the string opened again: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The first sentence of a text, as zsh shows it beside a choice.
std::string firstSentence(std::string_view text)
{
    // Without ". " the search gives npos and the whole text is taken. "Copies it. Slowly." and
    // "Copies it." both give "Copies it".
    const size_t stop = text.find(". ");
    std::string_view s = text.substr(0, stop);
    if (s.ends_with('.'))
        s.remove_suffix(1);
    return std::string(s);
}

// A text between the brackets of a zsh option spec, or after the colon of a choice.
std::string zshDescription(std::string_view text)
{
    std::string out;
    for (const char c : firstSentence(text)) {
        // An unescaped bracket would end the description early, and a backslash would swallow the
        // character after it.
        if (c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// What zsh says it wants for a value: "folder" for FOLDER.
std::string zshMessage(std::string_view word)
{
    std::string out(word);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string zshAction(std::string_view word)
{
    switch (valueKind(word)) {
    case ValueKind::Folder:
        return "_files -/";
    case ValueKind::File:
        return "_files";
    case ValueKind::None:
        break;
    }
    // A single space as action makes zsh show the message and offer no matches, which suits a
    // value that cannot be listed.
    return " ";
}

} // namespace

std::string bashCompletion(const ProgramUsage &program)
{
    // Dashes are replaced in the function's name only: "my-tool" gets "_my_tool", while the
    // complete line at the end keeps the real name.
    std::string function = "_" + std::string(program.name);
    for (char &c : function) {
        if (c == '-')
            c = '_';
    }
    std::vector<std::string_view> commands;
    for (const UsageCommand &c : program.commands)
        commands.push_back(c.name);

    std::string out;
    out += "# bash completion for " + std::string(program.name) + ", made from its usage texts.\n";
    out += function + "()\n{\n";
    out += "    local cur prev words cword\n";
    // This helper of the bash-completion package fills the four variables above; cword is the
    // index of the word being completed.
    out += "    _init_completion || return\n\n";
    // Index 1 is the word right after the program name, where commands and the program's own
    // options are offered.
    out += "    if ((cword == 1)); then\n";
    out += "        COMPREPLY=($(compgen -W '" + joined(commands) + ' ' + joined(allOptionNames(program.options))
        + "' -- \"$cur\"))\n";
    out += "        return\n    fi\n\n";
    // Per command: its options, those that take a value, and the kinds of its operands.
    out += "    local options valued operands\n";
    out += "    case ${words[1]} in\n";
    for (const UsageCommand &c : program.commands) {
        // The names of options that take a value; the script needs them to skip those values when
        // it counts operands.
        std::vector<std::string_view> valued;
        std::vector<std::string_view> kinds;
        for (const UsageItem &o : c.options) {
            if (!optionValue(o).empty()) {
                for (std::string_view n : optionNames(o))
                    valued.push_back(n);
            }
        }
        std::string operandKinds;
        for (std::string_view operand : c.operands) {
            const ValueKind kind = valueKind(operand);
            if (!operandKinds.empty())
                operandKinds += ' ';
            // An operand of no known kind is written as "none" and not left out, so the later ones
            // keep their positions: NUMBER FILE... gives "none file...".
            operandKinds += kind == ValueKind::Folder ? "folder" : kind == ValueKind::File ? "file" : "none";
            if (operand.ends_with("..."))
                operandKinds += "...";
        }
        out += "        " + std::string(c.name) + ") options='" + joined(allOptionNames(commandOptions(c)))
            + "' valued='" + joined(valued) + "' operands='" + operandKinds + "' ;;\n";
    }
    // An unknown command ends the completion with nothing offered.
    out += "        *) return ;;\n    esac\n\n";

    out += "    case $prev in\n";
    for (const UsageCommand &c : program.commands) {
        for (const UsageItem &o : c.options) {
            const std::string_view value = optionValue(o);
            if (value.empty())
                continue;
            const ValueKind kind = valueKind(value);
            out += "        " + joined(optionNames(o)) + ") ";
            // A value of neither kind still gets its return, so that no operand is offered where
            // the value belongs.
            out += kind == ValueKind::Folder ? "_filedir -d; " : kind == ValueKind::File ? "_filedir; " : "";
            out += "return ;;\n";
        }
    }
    out += "    esac\n\n";

    out += "    # Which operand the word is: options and their values are not counted, nor anything\n"
           "    # after \"--\" taken for an option.\n";
    // For "copy -o out a b" with the cursor on b, where -o takes a value, the loop skips -o and
    // out, counts a and ends with n=1, the second operand counted from zero.
    out += "    local i n=0 ended=\n";
    out += "    for ((i = 2; i < cword; i++)); do\n";
    out += "        if [[ -z $ended && ${words[i]} == -- ]]; then\n";
    out += "            ended=1\n";
    // The pattern asks for a character after the dash, so a lone "-" counts as an operand.
    out += "        elif [[ -z $ended && ${words[i]} == -?* ]]; then\n";
    // The spaces around both sides make it compare whole words; without them "-o" would be found
    // inside "--output".
    out += "            [[ \" $valued \" == *\" ${words[i]} \"* ]] && ((i++))\n";
    out += "        else\n";
    out += "            ((n++))\n";
    out += "        fi\n";
    out += "    done\n";
    out += "    if [[ -z $ended && $cur == -* ]]; then\n";
    out += "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n";
    out += "        return\n    fi\n";
    // The unquoted expansion splits the kinds at their spaces into an array. A command without
    // operands returns on the next line, before the array is indexed.
    out += "    local kinds=($operands) kind\n";
    out += "    ((${#kinds[@]})) || return\n";
    out += "    if ((n < ${#kinds[@]})); then\n";
    out += "        kind=${kinds[n]}\n";
    out += "    else\n";
    // Past the listed operands only a repeated last one goes on: with "folder file..." the fourth
    // operand is still a file, with "folder file" nothing is offered.
    out += "        kind=${kinds[-1]}\n";
    out += "        [[ $kind == *... ]] || return\n";
    out += "    fi\n";
    // "none" matches neither case, so nothing is suggested.
    out += "    case ${kind%...} in\n";
    out += "        folder) _filedir -d ;;\n";
    out += "        file) _filedir ;;\n";
    out += "    esac\n";
    out += "} &&\n";
    out += "    complete -F " + function + ' ' + std::string(program.name) + '\n';
    return out;
}

std::string zshCompletion(const ProgramUsage &program)
{
    const std::string name(program.name);
    std::string out;
    // zsh looks for this tag in the first line of the file, so nothing may be written before it.
    out += "#compdef " + name + "\n";
    out += "# zsh completion for " + name + ", made from its usage texts.\n\n";
    out += "local -a commands\n";
    out += "commands=(\n";
    // _describe splits an element at its first colon into the choice and its description.
    for (const UsageCommand &c : program.commands)
        out += "  " + singleQuoted(std::string(c.name) + ':' + zshDescription(c.summary)) + '\n';
    out += ")\n\n";

    // An option that names several spellings excludes them all; --help and --version exclude
    // everything else.
    const auto optionSpecs = [](const std::vector<UsageItem> &options, std::string_view indent) {
        std::string specs;
        for (const UsageItem &o : options) {
            const std::vector<std::string_view> names = optionNames(o);
            const std::string_view value = optionValue(o);
            const bool alone = names.front() == "--help" || names.front() == "--version";
            // Appended piece by piece: g++ 12 at -O3 takes "..." + std::string for an overlapping
            // copy and warns.
            std::string exclusion;
            if (alone) {
                exclusion = "(- *)";
            } else if (names.size() > 1) {
                exclusion = "(";
                exclusion += joined(names);
                exclusion += ')';
            }
            // The tail is the part that all spellings share, for example "[Writes
            // there]:file:_files" for an option with the value FILE.
            std::string tail = "[";
            tail += zshDescription(o.text);
            tail += ']';
            if (!value.empty()) {
                tail += ':';
                tail += zshMessage(value);
                tail += ':';
                tail += zshAction(value);
            }
            specs += indent;
            // The braces must stay outside the quotes so that zsh expands them: '(-o
            // --output)'{-o,--output}'[Text]' becomes two specs, each shutting out both spellings.
            // A single spelling needs no braces and is quoted as one word.
            if (names.size() > 1) {
                std::string braces;
                for (std::string_view n : names) {
                    if (!braces.empty())
                        braces += ',';
                    braces += n;
                }
                specs += singleQuoted(exclusion);
                specs += '{';
                specs += braces;
                specs += '}';
                specs += singleQuoted(tail);
            } else {
                std::string spec = exclusion;
                spec += names.front();
                spec += tail;
                specs += singleQuoted(spec);
            }
            // Each spec ends in a line continuation, so the caller has to add another line or cut
            // the last continuation off.
            specs += " \\\n";
        }
        return specs;
    };

    // With -C, _arguments may change curcontext, so the script works on a local copy. It reports
    // the state reached in state.
    out += "local curcontext=$curcontext state line\n";
    out += "_arguments -C \\\n";
    out += optionSpecs(program.options, "  ");
    out += "  '1:command:->command' \\\n";
    // The double colon narrows words to the normal arguments. The command is therefore words[1]
    // below, and the inner _arguments counts operands from the word after it.
    out += "  '*::argument:->argument'\n\n";
    out += "case $state in\n";
    out += "  command)\n";
    out += "    _describe -t commands '" + name + " command' commands\n";
    out += "    ;;\n";
    out += "  argument)\n";
    out += "    case $words[1] in\n";
    for (const UsageCommand &c : program.commands) {
        out += "      " + std::string(c.name) + ")\n";
        // -S stops offering options after "--", as the bash script does. This line ends in the
        // same space, backslash and line feed as a spec, so cutting three characters below also
        // fits a command without options and operands.
        out += "        _arguments -S \\\n";
        out += optionSpecs(commandOptions(c), "          ");
        for (size_t i = 0; i < c.operands.size(); ++i) {
            std::string_view operand = c.operands[i];
            const bool repeated = operand.ends_with("...");
            if (repeated)
                operand.remove_suffix(3);
            // Positions count from 1, and a repeated operand takes the rest: FOLDER FILE... gives
            // '1:folder:_files -/' and '*:file:_files'.
            const std::string position = repeated ? "*" : std::to_string(i + 1);
            out += "          " + singleQuoted(position + ":" + zshMessage(operand) + ":" + zshAction(operand))
                + " \\\n";
        }
        // The last line continued nothing.
        out.erase(out.size() - 3);
        out += "\n        ;;\n";
    }
    out += "    esac\n";
    out += "    ;;\n";
    out += "esac\n";
    return out;
}
