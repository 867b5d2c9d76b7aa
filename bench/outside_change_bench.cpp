// What the program pays to notice files changed by someone else: the check before a tree save
// against the save itself. Run in Release: build-release/bench/outside_change_bench.
#include "bench_main.h"
#include "collection_generator.h"

#include "model/document/collection_document.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
