// The search worker in process over the collections of bench/search.sh: a whole search, where one
// thread's time goes per kind of file, and the time from stop() to finished while it runs.
#include "bench_main.h"
#include "search_corpus.h"

#include "platform/safe_file.h"
#include "formats/rtf_plain_text.h"
#include "search/data_file_list.h"
#include "search/search_data_file.h"
#include "search/search_worker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The collections lie in a temporary folder that QTemporaryDir deletes with this object, so the
// paths are good only while it lives.
struct Corpus {
    Corpus()
    {
        searchgen::Summary summary;
        ready = searchgen::writeCollections(dir.path(), searchgen::Options(), &summary);
        for (const QString &name : QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            collections.push_back(SearchCollection{name, QDir(dir.path()).filePath(name), std::nullopt});
    }
    QTemporaryDir dir;
    bool ready = false;
    std::vector<SearchCollection> collections;
};

// Written at the first call and shared by the benchmarks. They check ready before their timed
// loops, so the writing stays out of the measured time.
const Corpus &corpus()
{
    static const Corpus c;
    return c;
}

SearchRequest request(int threads, CaseMatch match = CaseMatch::Exact)
{
    SearchRequest r;
    r.text = searchgen::kHitWord;
    r.match = match;
    r.collections = corpus().collections;
    r.threads = threads;
    return r;
}

void BM_WholeSearch(benchmark::State &state)
{
    if (!corpus().ready) {
        state.SkipWithError("cannot write the collections");
        return;
    }
    qint64 hits = 0;
    for (auto _ : state) {
        SearchWorker worker;
        // The loop is the context object of the connections, so the handlers run on this thread
        // and hits needs no lock. They are connected before start() so that no signal is missed.
        QEventLoop loop;
        // Counted anew in each pass, so the counter shows one search and not the sum of the
        // passes.
        hits = 0;
        QObject::connect(&worker, &SearchWorker::hitsFound, &loop,
                         [&](const std::vector<SearchHit> &h) { hits += qint64(h.size()); });
        QObject::connect(&worker, &SearchWorker::finished, &loop, &QEventLoop::quit);
        worker.start(request(int(state.range(0)), state.range(1) ? CaseMatch::Folded : CaseMatch::Exact));
        loop.exec();
    }
    state.counters["hits"] = double(hits);
}
// Real time, because this thread waits in its event loop and its own CPU time would miss what
// other threads do.
BENCHMARK(BM_WholeSearch)
    ->ArgNames({"threads", "folded"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Where one thread's time goes, per kind of file: reading alone (0) against reading and matching
// exactly (1) or with case folded (2), over the MS files, then the MR files.
void BM_FileStages(benchmark::State &state)
{
    if (!corpus().ready) {
        state.SkipWithError("cannot write the collections");
        return;
    }
    const QString code = state.range(0) == 0 ? QStringLiteral("MS") : QStringLiteral("MR");
    std::vector<QString> paths;
    for (const DataFileEntry &e : buildDataFileList(corpus().collections)) {
        // The code is matched at the start of the file name, not of the path: a path ending in
        // /Res/MSab3f12 gives MSab3f12.
        if (e.path.sliced(e.path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(code))
            paths.push_back(e.path);
    }
    const DataFileMatcher matcher(searchgen::kHitWord, state.range(1) == 2 ? CaseMatch::Folded : CaseMatch::Exact);
    const bool match = state.range(1) >= 1;
    qint64 hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QString &path : paths) {
            if (match) {
                hits += matcher.search(path) ? 1 : 0;
            } else {
                QByteArray bytes;
                // Without matching, hits counts the files that were read and are not empty, so it
                // equals the files counter when that holds for all of them.
                hits += readFileWhole(path, &bytes, qint64(1) << 30) == 0 && !bytes.isEmpty() ? 1 : 0;
            }
        }
    }
    state.counters["files"] = double(paths.size());
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FileStages)->ArgNames({"MR", "match"})->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The formatted-text files parsed from memory, without reading: the parser's share alone.
void BM_FormattedInMemory(benchmark::State &state)
{
    if (!corpus().ready) {
        state.SkipWithError("cannot write the collections");
        return;
    }
    // Loaded before the timed loop. A file that cannot be read is left out, which shows in the
    // files counter.
    std::vector<QByteArray> files;
    for (const DataFileEntry &e : buildDataFileList(corpus().collections)) {
        QByteArray bytes;
        if (e.path.sliced(e.path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(QLatin1String("MR"))
            && readFileWhole(e.path, &bytes, qint64(1) << 30) == 0)
            files.push_back(bytes);
    }
    qint64 characters = 0;
    for (auto _ : state) {
        characters = 0;
        for (const QByteArray &bytes : files)
            characters += rtfToPlainText(bytes).text.size();
    }
    state.counters["files"] = double(files.size());
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_FormattedInMemory)->Unit(benchmark::kMillisecond);

// stop() once a tenth of the files are searched; the time until finished arrives on this thread.
void BM_StopToFinished(benchmark::State &state)
{
    if (!corpus().ready) {
        state.SkipWithError("cannot write the collections");
        return;
    }
    double longest = 0;
    double done = 0;
    for (auto _ : state) {
        SearchWorker worker;
        QEventLoop loop;
        qint64 steps = 0;
        // The clock's epoch, its default value, means that stop() has not been called yet.
        Clock::time_point stopAt;
        QObject::connect(&worker, &SearchWorker::started, &loop, [&](qint64 s) { steps = s; });
        QObject::connect(&worker, &SearchWorker::progressed, &loop, [&](qint64 d) {
            // Progress may still be reported after the stop, so the first test keeps stop() to one
            // call and the start time fixed. With 10000 steps the stop comes at 1000; fewer than
            // 10 steps give 0 and stop at the first report.
            if (stopAt == Clock::time_point() && d >= steps / 10) {
                // Taken before stop(), so the time spent in the call itself counts too.
                stopAt = Clock::now();
                worker.stop();
                done = double(d);
            }
        });
        QObject::connect(&worker, &SearchWorker::finished, &loop, [&](bool) {
            const double seconds = std::chrono::duration<double>(Clock::now() - stopAt).count();
            state.SetIterationTime(seconds);
            longest = std::max(longest, seconds);
            loop.quit();
        });
        worker.start(request(int(state.range(0))));
        loop.exec();
    }
    // The longest time is over all passes, while the count of files at the stop is from the last
    // pass.
    state.counters["longest_ms"] = longest * 1000;
    state.counters["files_when_stopped"] = done;
}
// The number of passes is fixed because only the wait after the stop is reported as time: left to
// itself, the library would repeat the untimed part of the search many times over to gather enough
// of it.
BENCHMARK(BM_StopToFinished)->Arg(1)->Arg(0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

// Event loops run here but nothing is drawn, so the core application is enough.
int main(int argc, char **argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
