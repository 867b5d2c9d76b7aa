#pragma once

#include <QString>

namespace testenv {
// Every test binary runs without a display and with a program folder of its own.
void prepareProcess();
QString dataPath(const QString &relative);
QString corpusPath(const QString &relative);
}
