#pragma once

#include <QString>
#include <string>

namespace testenv {
// Every test binary runs without a display and with a program folder of its own.
void prepareProcess();
QString dataPath(const QString &relative);
QString corpusPath(const QString &relative);
// Says where the corpus was looked for and how to give another folder, for a failing check.
std::string corpusMissing();
}
