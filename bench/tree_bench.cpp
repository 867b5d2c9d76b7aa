// Reading and writing the tree file through the model, against plain file reading and writing.
// Run in Release: bench/run or build-release/bench/tree_bench.
#include "bench_main.h"
#include "collection_generator.h"

#include "formats/tree_file.h"
#include "model/editable_collection_model.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The tree file of a generated collection of n nodes, written once.
const QString &treePath(int n)
{
    static std::map<int, QString> paths;
    auto it = paths.find(n);
    if (it == paths.end()) {
        const QString folder = workDir().filePath(QStringLiteral("c%1").arg(n));
        benchgen::Options o;
        o.nodes = n;
        benchgen::collection(folder, o);
        it = paths.emplace(n, folder + QStringLiteral("/SpisTree.txt")).first;
    }
    return it->second;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void perNode(benchmark::State &state, int n)
{
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["bytes"] = double(QFileInfo(treePath(n)).size());
}

// Baseline: read the file and split it into lines.
void BM_ReadAndSplitLines(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString &path = treePath(n);
    for (auto _ : state) {
        const QList<QByteArray> lines = readAll(path).split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
    perNode(state, n);
}

// The tree file reader alone, on bytes already in memory.
void BM_ParseTreeFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray bytes = readAll(treePath(n));
    for (auto _ : state) {
        const TreeFile::Content content = TreeFile::read(bytes);
        benchmark::DoNotOptimize(content.lines.size());
    }
    perNode(state, n);
}

// Read the file and build the model, as opening a collection does.
void BM_LoadModel(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString &path = treePath(n);
    EditableCollectionModel model;
    for (auto _ : state) {
        const auto result = model.loadFile(path);
        benchmark::DoNotOptimize(result.errorLine);
    }
    if (model.nodeCount() != n)
        state.SkipWithError("the generated tree did not load whole");
    perNode(state, n);
}

// Baseline: replace the file with the same bytes through QSaveFile.
void BM_WriteSameBytes(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray bytes = readAll(treePath(n));
    const QString out = workDir().filePath(QStringLiteral("out%1.txt").arg(n));
    for (auto _ : state) {
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
    perNode(state, n);
}

// Write the tree file from the model.
void BM_SaveModel(benchmark::State &state)
{
    const int n = int(state.range(0));
    EditableCollectionModel model;
    model.loadFile(treePath(n));
    const QString out = workDir().filePath(QStringLiteral("model%1.txt").arg(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.saveFile(out).written);
    if (readAll(out) != readAll(treePath(n)))
        state.SkipWithError("the written tree differs from the one read");
    perNode(state, n);
}

// The writer alone: the tree file bytes of the model, in memory.
void BM_TreeFileBytes(benchmark::State &state)
{
    const int n = int(state.range(0));
    EditableCollectionModel model;
    model.loadFile(treePath(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.treeFileBytes().size());
    perNode(state, n);
}

// Heap taken by a loaded model (the file bytes are released before measuring).
void BM_ModelMemory(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString &path = treePath(n);
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto model = std::make_unique<EditableCollectionModel>();
        model->loadFile(path);
        const size_t after = mallinfo2().uordblks;
        state.counters["model_MiB"] = double(after - before) / (1024.0 * 1024.0);
        state.counters["bytes_per_node"] = double(after - before) / n;
        state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    }
}

BENCHMARK(BM_ReadAndSplitLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTreeFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadModel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveModel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeFileBytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
