#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace testenv {

void prepareProcess()
{
    // The offscreen screen is 800 x 800 unless told otherwise, narrower than the default window,
    // which the program would then bound to it: the tests get a common desktop screen instead.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        static QTemporaryDir config;
        const QString path = config.filePath(QStringLiteral("screens.json"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    }
    // Never the caller's program folder: runs at once would share its settings and list.
    static QTemporaryDir home;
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

std::string corpusMissing()
{
    return "no RTF corpus in " + std::string(PRAMO_CORPUS) + ": give its folder with the CMake option PRAMO_CORPUS_DIR";
}

} // namespace testenv
