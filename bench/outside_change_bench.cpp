// What the program pays to notice files changed by someone else: the check before a tree save
// against the save itself, the time from an outside write of a shown node's file to the window
// showing it, and the processor time of an idle window watching its collection. Run in Release:
// build-release/bench/outside_change_bench.
#include "bench_main.h"
#include "collection_generator.h"

#include "app/main_window.h"
#include "formats/plain_text_file.h"
#include "formats/settings_file.h"
#include "model/document/collection_document.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/outside_changes.h"
#include "store/workspace.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

QString collectionOf(int n, QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("c%1").arg(n));
    benchgen::Options o;
    o.nodes = n;
    benchgen::collection(folder, o);
    return folder;
}

// A whole tree save through the document (the check, the bytes, the safe write), and the check
// alone, as share_percent of the save. "retouched": the file's time moved with its bytes the same,
// so the check reads and hashes the file.
void BM_CheckBeforeTreeSave(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool retouched = state.range(1) != 0;
    QTemporaryDir dir;
    CollectionDocument document;
    document.open(collectionOf(n, dir));
    document.readTree();
    const QString path = document.treeFilePath();
    qint64 saveNs = 0;
    qint64 checkNs = 0;
    for (auto _ : state) {
        if (retouched) {
            state.PauseTiming();
            const utimbuf times{0, std::time(nullptr) - 100 - state.iterations()};
            ::utime(QFile::encodeName(path).constData(), &times);
            state.ResumeTiming();
        }
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(document.fileRecord(path)->heldBy(path));
        checkNs += t.nsecsElapsed();
        t.restart();
        const CollectionDocument::TreeSave save = document.saveTree();
        saveNs += t.nsecsElapsed();
        if (!save.ok() || !save.conflictCopy.isEmpty())
            state.SkipWithError("the tree was not saved in its file");
    }
    state.counters["share_percent"] = saveNs ? 100.0 * double(checkNs) / double(saveNs) : 0;
}

BENCHMARK(BM_CheckBeforeTreeSave)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"nodes", "retouched"})
    ->Unit(benchmark::kMillisecond);

ScriptedDialogs g_dialogs;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray textFile(const QString &text)
{
    return writePlainTextFile(FontSpec{QStringLiteral("Arial")}, {text});
}

qint64 cpuMicroseconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

// A window showing a plain-text node; another program rewrites the node's file (as an editor
// does, in place) and the time runs until the viewer shows the new text. Then the window idles a
// second with its collection watched: idle_cpu_ms is what that second cost.
void BM_OutsideWriteUntilShown(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("c"));
    QDir().mkpath(folder + QStringLiteral("/Res"));
    writeBytes(folder + QStringLiteral("/SpisTree.txt"), "R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\n");
    const QString data = folder + QStringLiteral("/Res/MSab12");
    writeBytes(data, textFile(QStringLiteral("начало")));
    SettingsFile settings;
    MainWindow window(settings, g_dialogs);
    window.show();
    g_dialogs.answer(folder);
    window.collectionCommands().openCollectionCommand();
    Workspace &workspace = window.workspace();
    const CollectionModel &model = workspace.model();
    workspace.tree()->selectNode(model.section(0)->child(0));
    QApplication::processEvents();
    QPlainTextEdit *viewer = workspace.plainViewer();
    if (!viewer) {
        state.SkipWithError("the node is not shown");
        return;
    }

    int round = 0;
    qint64 slowestMs = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("снаружи %1").arg(++round);
        QElapsedTimer t;
        t.start();
        writeBytes(data, textFile(text));
        while (!(workspace.plainViewer() && workspace.plainViewer()->toPlainText() == text) && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const qint64 ns = t.nsecsElapsed();
        state.SetIterationTime(double(ns) / 1e9);
        slowestMs = std::max(slowestMs, ns / 1000000);
        if (t.elapsed() >= 5000) {
            state.SkipWithError("the new text never came");
            return;
        }
    }
    state.counters["slowest_ms"] = double(slowestMs);
    state.counters["watches"] = double(window.outsideChanges().watchedFolders().size());

    const qint64 before = cpuMicroseconds();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    state.counters["idle_cpu_ms"] = double(cpuMicroseconds() - before) / 1000.0;
    // No unsaved edit waits: nothing asks at the end.
    window.close();
}

BENCHMARK(BM_OutsideWriteUntilShown)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    return RunBenchmarks<QApplication>(argc, argv);
}
