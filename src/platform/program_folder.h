#pragma once

#include <QString>

// The folder that holds Sett, SpisS.txt and, by default, DataA: PRAMO_HOME when set; the
// executable's folder when it already holds Sett or SpisS.txt (a portable copy); otherwise the
// per-user data folder, created on first use. Returned without a trailing separator.
QString programFolder();
QString programFilePath(const QString &name);
