#include "common/test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace testenv {

void prepareProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("PRAMO_HOME"))
        qputenv("PRAMO_HOME", QFile::encodeName(home.path()));
}

QString dataPath(const QString &relative)
{
    return QDir(QStringLiteral(PRAMO_TEST_DATA)).filePath(relative);
}

QString corpusPath(const QString &relative)
{
    return QDir(QStringLiteral(PRAMO_CORPUS)).filePath(relative);
}

} // namespace testenv
