// pramo-cli: reads collections, node data files and the collection list for scripts, with the program's own readers.
#include "cli/cli_commands.h"
#include "cli/cli_messages.h"
#include "cli/escaped_text.h"

#include "usage/usage_text.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>

namespace {

// A command's name as typed, and the function that runs it and returns the exit code.
struct Command {
    const char *name;
    int (*run)(CliContext &);
};

// A name added here must also be in the usage data, as main dereferences what findCommand returns
// for it.
constexpr std::array kCommands{
    Command{"tree", runTreeCommand},
    Command{"text", runTextCommand},
    Command{"list", runListCommand},
    Command{"search", runSearchCommand},
    Command{"export", runExportCommand},
    Command{"import", runImportCommand},
};

// Writes the bytes by length straight to the stream, past the QTextStreams of main, and flushes
// them at once.
void print(std::FILE *stream, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// --help among a command's arguments, before "--" and where it is not the value of an option.
bool asksForHelp(const QStringList &args, const UsageCommand &command)
{
    const std::vector<UsageItem> options = commandOptions(command);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
        // An option that the usage data gives a value skips the next argument. With --tree-file as
        // such an option, the "--help" in "tree --tree-file --help notes" is a file name and no
        // help is shown.
        for (const UsageItem &option : options) {
            for (std::string_view name : optionNames(option)) {
                if (!optionValue(option).empty() && a == QLatin1String(name.data(), qsizetype(name.size())))
                    ++i;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Set explicitly, so that the output is UTF-8 whatever the locale says.
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    const ProgramUsage &usage = pramoCliUsage();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        // The help goes to standard error here because nobody asked for it; a script that reads
        // standard output gets nothing.
        print(stderr, "pramo-cli: a COMMAND is needed\n\n" + helpText(usage));
        return kUsageExit;
    }
    const QString &first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        print(stdout, helpText(usage));
        return 0;
    }
    if (first == QLatin1String("--version")) {
        print(stdout, versionText(usage));
        return 0;
    }
    for (const Command &c : kCommands) {
        if (first != QLatin1String(c.name))
            continue;
        const UsageCommand &command = *findCommand(usage, c.name);
        const QStringList commandArgs = args.mid(1);
        // Help is looked for before the command runs, so it is shown even when arguments the
        // command requires are absent.
        if (asksForHelp(commandArgs, command)) {
            print(stdout, commandHelpText(usage, command));
            return 0;
        }
        ByteOutput bytes(1);
        CliContext ctx{commandArgs, out, err, bytes, command};
        return c.run(ctx);
    }
    // Reached only when no command matched. The first character picks the word, so "--foo" is an
    // unknown option and "foo" an unknown command.
    const char *what = first.startsWith(QLatin1Char('-')) ? "option" : "command";
    err << "pramo-cli: unknown " << what << " \"" << escapeControls(first) << "\" (see pramo-cli --help)\n";
    return kUsageExit;
}
