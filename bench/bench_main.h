#pragma once

#include "resident_memory.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>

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
