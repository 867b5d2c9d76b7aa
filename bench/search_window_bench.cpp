// The search window over the collections of search_corpus.h (10 000 data files in 20
// collections, plain and formatted text mixed, about 50 MB, the word in a few hundred files):
//   BM_SearchToLastRow   START until the search ended and its last row is on screen; the
//                        counter max_block_ms is the longest time the window's event loop was
//                        kept from running (target <= 50 ms), max_block_cpu_ms the same in the
//                        window thread's processor time, start_cpu_ms what START itself took;
//   BM_BreakToEnd        BREAK pressed as the first rows come until the search ended
//                        (target <= 100 ms); files_done_share is how much of the walk was done;
//   BM_FoldedAgainstExact  START to the last row with case ignored (the window's default) and
//                        with "Учитывать регистр" checked, the two taken in turns so that the
//                        machine's load falls on both alike; min, median and max of each, and
//                        folded_per_exact, the ratio of the medians (target <= 1.3).
// The other benchmarks search with "Учитывать регистр" checked.
// The files are made once per run in a temporary folder.

#include "bench_main.h"
#include "search_corpus.h"

#include "app/command_handler.h"
#include "app/main_window.h"
#include "controls/image_button.h"
#include "formats/settings_file.h"
#include "platform/scripted_dialogs.h"
#include "search/search_worker.h"
#include "search_window/search_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

searchgen::Summary &corpusSummary()
{
    static searchgen::Summary summary;
    return summary;
}

// The group folder of the collections of the search benchmarks; made once.
QString corpus(const QString &root)
{
    const QString group = QDir(root).filePath(QStringLiteral("group"));
    if (QDir(group).exists())
        return group;
    if (!searchgen::writeCollections(group, searchgen::Options(), &corpusSummary()))
        qFatal("cannot write the collections into %s", qPrintable(group));
    return group;
}

// A main window without the collection list, its search window over the group folder.
struct Bench {
    Bench()
    {
        settings.path_data = process.home.filePath(QStringLiteral("DataA"));
        window = std::make_unique<MainWindow>(settings, dialogs);
        window->show();
        window->commandHandler().openSearchWindow();
        search = window->commandHandler().searchWindow();
        dialogs.answer(corpus(process.home.path()));
        search->chooseGroupFolder();
        search->searchField()->setText(searchgen::kHitWord);
        search->matchCaseCheck()->setChecked(true);
    }
    BenchProcess process;
    SettingsFile settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    SearchWindow *search = nullptr;
};

// Made at the first benchmark, gone before the application object.
std::unique_ptr<Bench> &benchHolder()
{
    static std::unique_ptr<Bench> b;
    return b;
}

Bench &bench()
{
    if (!benchHolder())
        benchHolder() = std::make_unique<Bench>();
    return *benchHolder();
}

// The processor time this thread has used.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The longest stretches between two turns of the event loop: what a user would feel as a frozen
// window, on the clock and in the window thread's own processor time. On a busy machine the
// clock also counts the time the thread waited for a processor.
struct Blocks {
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
};

// Runs the event loop until the search ends.
Blocks runToEnd(SearchWindow *w)
{
    QEventLoop loop;
    QObject::connect(w, &SearchWindow::searchFinished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTurn;
    qint64 cpuAtTurn = threadCpuNs();
    Blocks longest;
    auto turned = [&] {
        longest.wallNs = qMax(longest.wallNs, sinceTurn.nsecsElapsed());
        const qint64 cpu = threadCpuNs();
        longest.cpuNs = qMax(longest.cpuNs, cpu - cpuAtTurn);
        cpuAtTurn = cpu;
        sinceTurn.restart();
    };
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, turned);
    turn.start(0);
    sinceTurn.start();
    loop.exec();
    turned();
    return longest;
}

void BM_SearchToLastRow(benchmark::State &state)
{
    Bench &b = bench();
    double worstBlockMs = 0;
    double worstBlockCpuMs = 0;
    double worstStartCpuMs = 0;
    for (auto _ : state) {
        b.search->clearResults();
        QElapsedTimer timer;
        timer.start();
        // START is pressed from the running loop, so that the time it takes counts as a block.
        QTimer::singleShot(0, b.search, [&] {
            const qint64 cpu = threadCpuNs();
            b.search->startSearch();
            worstStartCpuMs = qMax(worstStartCpuMs, double(threadCpuNs() - cpu) / 1e6);
        });
        const Blocks blocks = runToEnd(b.search);
        // The last row on screen.
        b.search->resultView()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        worstBlockMs = qMax(worstBlockMs, double(blocks.wallNs) / 1e6);
        worstBlockCpuMs = qMax(worstBlockCpuMs, double(blocks.cpuNs) / 1e6);
    }
    state.counters["rows"] = b.search->results().rowCount();
    state.counters["corpus_mb"] = double(corpusSummary().bytes) / 1e6;
    state.counters["hit_files"] = corpusSummary().hitFiles;
    state.counters["max_block_ms"] = worstBlockMs;
    state.counters["max_block_cpu_ms"] = worstBlockCpuMs;
    state.counters["start_cpu_ms"] = worstStartCpuMs;
}
BENCHMARK(BM_SearchToLastRow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_BreakToEnd(benchmark::State &state)
{
    Bench &b = bench();
    double rows = 0;
    double doneShare = 0;
    for (auto _ : state) {
        b.search->clearResults();
        SearchWorker &worker = b.search->worker();
        QElapsedTimer timer;
        qint64 steps = 0;
        qint64 done = 0;
        auto started = QObject::connect(&worker, &SearchWorker::started, [&](qint64 n) { steps = n; });
        auto progress = QObject::connect(&worker, &SearchWorker::progressed, [&](qint64 n) { done = n; });
        // BREAK as the first rows come, early in the walk, from the event loop as a press would.
        auto hits = QObject::connect(&worker, &SearchWorker::hitsFound, [&] {
            if (!timer.isValid()) {
                timer.start();
                QTimer::singleShot(0, b.search, [&] { b.search->stopSearch(); });
            }
        });
        QTimer::singleShot(0, b.search, [&] { b.search->startSearch(); });
        runToEnd(b.search);
        for (const auto &c : {started, progress, hits})
            QObject::disconnect(c);
        state.SetIterationTime(timer.isValid() ? double(timer.nsecsElapsed()) / 1e9 : 0);
        rows = b.search->results().rowCount();
        doneShare = steps ? double(done) / double(steps) : 0;
    }
    state.counters["rows_kept"] = rows;
    state.counters["files_done_share"] = doneShare;
}
BENCHMARK(BM_BreakToEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One search from START to its last row on screen, in ms.
double searchToLastRowMs(SearchWindow *w)
{
    w->clearResults();
    QElapsedTimer timer;
    timer.start();
    QTimer::singleShot(0, w, [w] { w->startSearch(); });
    runToEnd(w);
    w->resultView()->repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_FoldedAgainstExact(benchmark::State &state)
{
    Bench &b = bench();
    std::vector<double> exact;
    std::vector<double> folded;
    double exactRows = 0;
    double foldedRows = 0;
    for (auto _ : state) {
        // Each round both ways, in turns first, so neither always meets a cold or a warm cache.
        const bool foldedFirst = exact.size() % 2 == 1;
        for (int i = 0; i < 2; ++i) {
            const bool fold = (i == 0) == foldedFirst;
            b.search->matchCaseCheck()->setChecked(!fold);
            (fold ? folded : exact).push_back(searchToLastRowMs(b.search));
            (fold ? foldedRows : exactRows) = b.search->results().rowCount();
        }
    }
    b.search->matchCaseCheck()->setChecked(true);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    for (auto &[name, times] : {std::pair{"exact", &exact}, std::pair{"folded", &folded}}) {
        state.counters[std::string(name) + "_min_ms"] = *std::min_element(times->begin(), times->end());
        state.counters[std::string(name) + "_median_ms"] = median(*times);
        state.counters[std::string(name) + "_max_ms"] = *std::max_element(times->begin(), times->end());
    }
    state.counters["folded_per_exact"] = median(folded) / median(exact);
    state.counters["exact_rows"] = exactRows;
    state.counters["folded_rows"] = foldedRows;
}
BENCHMARK(BM_FoldedAgainstExact)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window and the files go while the application still exists.
    benchHolder().reset();
    return 0;
}
