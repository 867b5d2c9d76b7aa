#pragma once

#include <QString>
#include <QStringList>

// What pramo's command line asks for.
struct StartArguments {
    enum class Action { Run, Help, Version, Wrong };

    // --help and --version, looked for before the application exists: they need no display.
    // Anything else waits until the toolkit has taken its own options (Run).
    static Action earlyAction(int argc, char **argv);
    // The arguments the toolkit left, after the program's name.
    static StartArguments parse(const QStringList &args);

    Action action = Action::Run;
    // The collection to open; empty for none.
    QString folder;
    // Why the command line is wrong, in English.
    QString problem;
};
