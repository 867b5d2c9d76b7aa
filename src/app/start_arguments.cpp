/*
 * Reads the command line in two passes: earlyAction scans the raw argv, and parse takes a list of
 * arguments and stops at the first wrong one.
 */
#include "app/start_arguments.h"

#include <cstring>

StartArguments::Action StartArguments::earlyAction(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // What follows "--" is an operand, so a "--help" there does not count and the result is
        // Run.
        if (std::strcmp(a, "--") == 0)
            break;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            return Action::Help;
        if (std::strcmp(a, "--version") == 0)
            return Action::Version;
    }
    return Action::Run;
}

StartArguments StartArguments::parse(const QStringList &args)
{
    StartArguments result;
    bool optionsEnded = false;
    for (const QString &a : args) {
        // Only the first "--" is dropped; a second one is taken as a folder, and so is a lone "-".
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            result.action = Action::Wrong;
            result.problem = QStringLiteral("unknown option \"%1\"").arg(a);
            return result;
        } else if (!result.folder.isEmpty()) {
            result.action = Action::Wrong;
            result.problem = QStringLiteral("one FOLDER only, not \"%1\" too").arg(a);
            return result;
        } else if (a.isEmpty()) {
            result.action = Action::Wrong;
            result.problem = QStringLiteral("the FOLDER is empty");
            return result;
        } else {
            result.folder = a;
        }
    }
    return result;
}
