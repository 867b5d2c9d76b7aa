// The main window's own paths on large data: opening a collection of up to 1 000 000 nodes until the tree
// is shown, selecting and saving a 10 MB plain-text node, and showing an image node of 127
// pictures of 1024 x 768, each beside reading or writing the same bytes. Run in Release:
//   QT_QPA_PLATFORM=offscreen build-release/bench/store_bench
#include "bench_main.h"
#include "collection_generator.h"

#include "app/main_window.h"
#include "pictures/picture_records.h"
#include "plain_text_note.h"
#include "model/editable_collection_model.h"
#include "model/document/file_record.h"
#include "model/settings_store.h"
#include "platform/safe_file.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/image_pane.h"
#include "store/node_data_store.h"
#include "store/plain_text_fill.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <fstream>
#include <malloc.h>
#include <memory>

namespace {

ScriptedDialogs g_dialogs;

struct Window {
    SettingsFile settings;
    std::unique_ptr<MainWindow> form;
    Window()
    {
        form = std::make_unique<MainWindow>(settings, g_dialogs);
        form->show();
        QApplication::processEvents();
    }
    void open(const QString &folder)
    {
        g_dialogs.answer(folder);
        form->collectionCommands().openCollectionCommand();
        // Shown: the tree painted once.
        form->workspace().tree()->repaint();
        QApplication::processEvents();
    }
};

QByteArray fileBytes(const QString &path)
{
    QByteArray bytes;
    readFileWhole(path, &bytes);
    return bytes;
}

// A collection of that many nodes in the folder, as the generator makes them.
QString generatedCollection(const QTemporaryDir &dir, int nodes)
{
    benchgen::Options o;
    o.nodes = nodes;
    const QString folder = dir.filePath(QStringLiteral("c"));
    benchgen::collection(folder, o);
    return folder;
}

void BM_OpenCollection(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = generatedCollection(dir, int(state.range(0)));
    // Each open goes into a window of its own: closing the collection before, which frees all its
    // nodes, is not part of opening one. Memory is taken at the first open, after what an
    // earlier size freed went back: reused blocks would not count. Later opens reuse the memory
    // of the one before, as the yardstick's reads do.
    long grown = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        long before = 0;
        if (grown < 0) {
            malloc_trim(0);
            before = rssKb();
        }
        state.ResumeTiming();
        w->open(folder);
        benchmark::DoNotOptimize(w->form->workspace().model().nodeCount());
        state.PauseTiming();
        if (grown < 0)
            grown = rssKb() - before;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = double(rssKb()) / 1024;
    state.counters["rss_growth_MB"] = double(grown) / 1024;
    state.counters["rss_bytes_per_node"] = double(grown) * 1024 / double(state.range(0));
}
BENCHMARK(BM_OpenCollection)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count, so that the library never runs it again to fill its minimum time.
BENCHMARK(BM_OpenCollection)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model alone, without the window and its view: heap blocks in use, as glibc counts them.
void BM_LoadModelOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes = fileBytes(generatedCollection(dir, int(state.range(0))) + QStringLiteral("/SpisTree.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<EditableCollectionModel>();
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        model->load(bytes);
        state.PauseTiming();
        state.counters["heap_bytes_per_node"] = double(mallinfo2().uordblks - before) / double(state.range(0));
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadModelOnly)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTreeFileOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = generatedCollection(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fileBytes(folder + QStringLiteral("/SpisTree.txt")).split('\n').size());
}
BENCHMARK(BM_ReadTreeFileOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A collection with one node of each big kind, made once.
struct BigNodes {
    QTemporaryDir dir;
    QString folder;
    QString plainFile, pictureFile;
    BigNodes()
    {
        folder = dir.filePath(QStringLiteral("big"));
        QDir().mkpath(folder + QStringLiteral("/Res"));
        writeFileWhole(folder + QStringLiteral("/SpisTree.txt"),
                       "R|0|Большое|0|\r\nP|1|Текст|2|MS@MSbig1\r\nP|1|Рисунки|4|IM@IMbig2\r\nP|1|Пусто|1|\r\n");
        plainFile = folder + QStringLiteral("/Res/MSbig1");
        writeFileWhole(plainFile, benchgen::plainTextNote(
                                      QStringLiteral("Строка обычного текста заметки, в которой есть и цифры 12345. "),
                                      10 * 1024 * 1024));
        QList<PictureRecord> records;
        QImage img(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        for (int i = 0; i < 127; ++i) {
            PictureRecord r;
            r.picture = img;
            records << r;
        }
        pictureFile = folder + QStringLiteral("/Res/IMbig2");
        writeFileWhole(pictureFile, writePictureRecords(records));
    }
};

BigNodes &bigNodes()
{
    static BigNodes nodes;
    return nodes;
}

void selectRow(Window &w, int row)
{
    Workspace &ws = w.form->workspace();
    ws.tree()->selectNode(ws.model().nodeFromIndex(ws.model().index(row, 0, ws.model().index(0, 0))));
}

// Selecting a node of a freshly opened collection (a node shown once keeps its viewer).
// check looks at the window after each selection, outside the time.
void selectFresh(benchmark::State &state, int row, const QString &file,
                 const std::function<void(Window &)> &check = [](Window &) {})
{
    BigNodes &big = bigNodes();
    for (auto _ : state) {
        state.PauseTiming();
        Window w;
        w.open(big.folder);
        state.ResumeTiming();
        selectRow(w, row);
        QApplication::processEvents();
        state.PauseTiming();
        check(w);
        w.form.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
}

// Until the first screenful is shown; the rest of a big text follows from the event loop.
void BM_SelectPlainText10MB(benchmark::State &state) { selectFresh(state, 0, bigNodes().plainFile); }
BENCHMARK(BM_SelectPlainText10MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Until the whole text is in the viewer, with the longest time the event loop was held: the
// selection itself or one step of the fill.
void BM_SelectPlainText10MBWhole(benchmark::State &state)
{
    BigNodes &big = bigNodes();
    double selection = 0, longest = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Window w;
        w.open(big.folder);
        state.ResumeTiming();
        QElapsedTimer held;
        held.start();
        selectRow(w, 0);
        QApplication::processEvents();
        selection = std::max(selection, held.nsecsElapsed() / 1e6);
        QWidget *viewer = w.form->workspace().shownViewerOf(w.form->workspace().selectedNode());
        while (PlainTextFill::isFilling(viewer)) {
            held.restart();
            QApplication::processEvents();
            longest = std::max(longest, held.nsecsElapsed() / 1e6);
            ++steps;
        }
        state.PauseTiming();
        w.form.reset();
        state.ResumeTiming();
    }
    state.counters["select_block_ms"] = selection;
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * QFileInfo(big.plainFile).size());
}
BENCHMARK(BM_SelectPlainText10MBWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SavePlainText10MB(benchmark::State &state)
{
    BigNodes &big = bigNodes();
    Window w;
    w.open(big.folder);
    selectRow(w, 0);
    while (PlainTextFill::isFilling(w.form->workspace().plainViewer()))
        QApplication::processEvents();
    for (auto _ : state)
        w.form->nodeData().saveSelectedNodeData();
    state.SetBytesProcessed(state.iterations() * QFileInfo(big.plainFile).size());
}
BENCHMARK(BM_SavePlainText10MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadWrite10MBOnly(benchmark::State &state)
{
    BigNodes &big = bigNodes();
    const QString copy = big.folder + QStringLiteral("/copy");
    for (auto _ : state) {
        const QByteArray bytes = fileBytes(big.plainFile);
        writeFileWhole(copy, bytes);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(big.plainFile).size());
}
BENCHMARK(BM_ReadWrite10MBOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowImageNode127(benchmark::State &state)
{
    selectFresh(state, 1, bigNodes().pictureFile, [&state](Window &w) {
        const ImagePane *pane = w.form->workspace().imagePane();
        if (!pane || pane->count() != 127)
            state.SkipWithError("the pictures were not all shown");
    });
}
BENCHMARK(BM_ShowImageNode127)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadImageFileOnly(benchmark::State &state)
{
    BigNodes &big = bigNodes();
    for (auto _ : state)
        benchmark::DoNotOptimize(fileBytes(big.pictureFile).size());
    state.SetBytesProcessed(state.iterations() * QFileInfo(big.pictureFile).size());
}
BENCHMARK(BM_ReadImageFileOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What the document's record of a file read costs beside the read: the hash it keeps (arg 1) and
// MD5 for comparison (arg 2), over the tree file of 1 000 000 nodes (arg 0 = 0) and the picture
// file of 127 pictures (arg 0 = 1).
void BM_FileRecordHash(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = state.range(0) == 0 ? generatedCollection(dir, 1000000) + QStringLiteral("/SpisTree.txt")
                                             : bigNodes().pictureFile;
    const QByteArray bytes = fileBytes(path);
    for (auto _ : state) {
        if (state.range(1) == 1)
            benchmark::DoNotOptimize(FileRecord::of(path, bytes));
        else
            benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_FileRecordHash)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    QApplication app(argc, argv);
    setDialogs(&g_dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    setDialogs(nullptr);
    return 0;
}
