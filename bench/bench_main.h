#pragma once

#include "texts/texts.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

// What a benchmark of windows needs before its application object: no display, the interface
// texts, and a program folder of its own, so that no real settings are read or written.
struct BenchProcess {
    BenchProcess()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("PRAMO_HOME", QFile::encodeName(home.path()));
        texts::loadDefaultTexts();
    }
    QTemporaryDir home;
};

// The resident memory of this process in KiB, or -1 where /proc can't tell.
inline long rssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The main() of a benchmark binary: no display needed, and the Qt application object of the
// kind the measured code wants (QCoreApplication, QGuiApplication or QApplication).
template <typename Application>
int RunBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
