#pragma once

#include <QString>
#include <QStringList>

// Starts a program with its arguments (never through a shell) and waits until it ends.
// Returns 0 when it ran, otherwise the operating system's error number (2 for a missing program).
int runProgramAndWait(const QString &program, const QStringList &arguments);
