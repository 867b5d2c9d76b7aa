#pragma once

#include <QString>
#include <QStringList>

// Starts a program with its arguments (never through a shell) and waits until it ends.
// Returns 0 when it ran, otherwise the operating system's error number (2 for a missing program).
int runProgramAndWait(const QString &program, const QStringList &arguments);

// Asks the desktop to open a link's target (a web address, a bare host as one, a file URL).
void openLinkTarget(const QString &target);
