/*
 * Runs the search worker over small collections written to a temporary folder and compares what
 * its signals say with fixed lists. A fixture writes the folders and holds the matching collection
 * list, a request is built from that list, and a helper records the signals in one plain record
 * while an event loop turns until the search has finished. The tests change the thread count, the
 * source of the titles and the moment of stopping, or put input on disk that cannot be read. The
 * temporary folder has to outlive the worker, whose threads may still be reading from it.
 */
#include "search/search_worker.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// A failed open ends only this function, since ASSERT_TRUE returns from where it stands; the
// caller goes on and the test is marked failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Collections "c0".."cN-1" under one folder, each with filesEach data files "MS0000".. of lines
// of filler; the files numbered in hitFiles (counted over all collections) carry "цель" on their
// second text line.
class Collections {
public:
    Collections(int collections, int filesEach, const std::vector<int> &hitFiles, int fillerLines = 4)
    {
        // Runs on across the folders while f restarts in each: with 40 files a collection, number
        // 41 is MS0001 of c1.
        int n = 0;
        for (int c = 0; c < collections; ++c) {
            const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("c%1").arg(c));
            QDir().mkpath(folder + QStringLiteral("/Res"));
            // Three titles a collection, two of them with the searched word. The collection's
            // number in the first one tells the hits of different collections apart.
            writeFile(folder + QStringLiteral("/SpisTree.txt"),
                      QStringLiteral("R|0|Раздел цель %1|0|\r\nP|1|Узел|1|\r\nP|1|ещё цель|1|\r\n").arg(c).toUtf8());
            for (int f = 0; f < filesEach; ++f, ++n) {
                QByteArray bytes = "@&|Arial|10|0|clBlack\r\n";
                for (int l = 0; l < fillerLines; ++l) {
                    bytes += "просто строка текста без того, что ищут\r\n";
                    // Added after the first filler line, so with no filler lines there would be no
                    // hit either.
                    if (l == 0 && std::find(hitFiles.begin(), hitFiles.end(), n) != hitFiles.end())
                        bytes += QStringLiteral("вот цель номер %1\r\n").arg(n).toUtf8();
                }
                writeFile(folder + QStringLiteral("/Res/MS%1").arg(f, 4, 10, QLatin1Char('0')), bytes);
            }
            m_collections.push_back(SearchCollection{QStringLiteral("c%1").arg(c), folder, std::nullopt});
        }
    }
    const std::vector<SearchCollection> &collections() const { return m_collections; }
    QString path() const { return m_dir.path(); }

private:
    // Deletes the files when the fixture goes, so the tests declare the fixture before the worker
    // that reads them.
    QTemporaryDir m_dir;
    std::vector<SearchCollection> m_collections;
};

// What one search said, in the order it said it.
struct SearchRun {
    std::vector<qint64> started;
    std::vector<std::string> hits; // "collection|title or data|text|path relative to the folder"
    std::vector<qint64> progress;
    std::vector<bool> finished;
};

// Starts the search and returns once it has finished. The connections hang on the local context
// and end with it, so a second run of the same worker does not call lambdas whose locals are gone.
SearchRun runSearch(SearchWorker &worker, SearchRequest request, const QString &root,
              const std::function<void(SearchWorker &, const SearchRun &)> &onHits = {})
{
    SearchRun run;
    QEventLoop loop;
    QObject context;
    QObject::connect(&worker, &SearchWorker::started, &context, [&](qint64 steps) { run.started.push_back(steps); });
    QObject::connect(&worker, &SearchWorker::hitsFound, &context, [&](const std::vector<SearchHit> &hits) {
        for (const SearchHit &h : hits) {
            // The path is made relative to the root because the temporary folder has another name
            // on each run.
            run.hits.push_back(std::to_string(h.collection) + (h.title ? "|title|" : "|data|") + h.text.toStdString() + "|"
                               + QDir(root).relativeFilePath(h.path).toStdString());
        }
        // Called from inside the signal, after the batch is recorded, so a test can stop or
        // restart the worker in the middle of its search.
        if (onHits)
            onHits(worker, run);
    });
    QObject::connect(&worker, &SearchWorker::progressed, &context, [&](qint64 done) { run.progress.push_back(done); });
    QObject::connect(&worker, &SearchWorker::finished, &context, [&](bool stopped) {
        run.finished.push_back(stopped);
        loop.quit();
    });
    worker.start(std::move(request));
    // A search that ended within start() has already called quit(), which does nothing for a loop
    // not yet running; exec() would then wait forever.
    if (worker.isRunning())
        loop.exec();
    return run;
}

// The request gets a collection list of its own, so a test can set shownTitles in it and leave the
// fixture as it was.
SearchRequest request(const Collections &c, bool data, bool titles, int threads)
{
    SearchRequest r;
    r.text = QStringLiteral("цель");
    r.collections = c.collections();
    r.data = data;
    r.titles = titles;
    r.threads = threads;
    return r;
}

struct OrderCase {
    const char *name;
    bool data;
    bool titles;
    // One step for each title and each data file: 3 collections of 3 titles make 9, 3 of 40 files
    // make 120, both together 129.
    qint64 steps;
    std::vector<std::string> hits;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name; }

class SearchWorkerOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Hits come in the order of the list whatever the number of threads: titles first, then data.
TEST_P(SearchWorkerOrderTest, SaysHitsInListOrder)
{
    const OrderCase &c = GetParam();
    // The hits sit at the edges: 0 and 39 are the first and last files of c0, 41 is the second of
    // c1 and 119 the last of all.
    const Collections fixture(3, 40, {0, 7, 39, 41, 119});
    // One thread gives the plain order; three and eight must give the same list though files may
    // be done out of turn.
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        SearchWorker worker;
        const SearchRun run = runSearch(worker, request(fixture, c.data, c.titles, threads), fixture.path());
        // Comparing whole vectors also checks that the signal came exactly once, as it does for
        // finished below.
        EXPECT_EQ(run.started, std::vector<qint64>{c.steps});
        EXPECT_EQ(run.hits, c.hits);
        ASSERT_FALSE(run.progress.empty());
        EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
        EXPECT_EQ(run.progress.back(), c.steps);
        EXPECT_EQ(run.finished, std::vector<bool>{false});
        EXPECT_FALSE(worker.isRunning());
    }
}

// The number in the text counts over all collections, the file's name within one: 119 - 2 * 40 =
// 39, hence c2/Res/MS0039.
const std::vector<std::string> kDataHits{
    "0|data|вот цель номер 0|c0/Res/MS0000",  "0|data|вот цель номер 7|c0/Res/MS0007",
    "0|data|вот цель номер 39|c0/Res/MS0039", "1|data|вот цель номер 41|c1/Res/MS0001",
    "2|data|вот цель номер 119|c2/Res/MS0039"};
// A title hit carries the collection's folder as its path, not the tree file's. The third title,
// "Узел", does not match and is missing here.
const std::vector<std::string> kTitleHits{"0|title|Раздел цель 0|c0", "0|title|ещё цель|c0",
                                          "1|title|Раздел цель 1|c1", "1|title|ещё цель|c1",
                                          "2|title|Раздел цель 2|c2", "2|title|ещё цель|c2"};

std::vector<std::string> titlesThenData()
{
    std::vector<std::string> all = kTitleHits;
    all.insert(all.end(), kDataHits.begin(), kDataHits.end());
    return all;
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Places, SearchWorkerOrderTest,
                         ::testing::Values(OrderCase{"data", true, false, 120, kDataHits},
                                           OrderCase{"titles", false, true, 9, kTitleHits},
                                           OrderCase{"titles_and_data", true, true, 129, titlesThenData()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SearchWorkerTest, ShownTitlesStandForTheTreeFile)
{
    const Collections fixture(1, 1, {});
    SearchRequest r = request(fixture, false, true, 1);
    r.collections[0].shownTitles = QStringList{"цель на экране", "другое"};
    SearchWorker worker;
    const SearchRun run = runSearch(worker, std::move(r), fixture.path());
    // Two steps for the two shown titles; the tree file on disk has three, and its two matching
    // ones must not turn up among the hits.
    EXPECT_EQ(run.started, std::vector<qint64>{2});
    EXPECT_EQ(run.hits, std::vector<std::string>{"0|title|цель на экране|c0"});
}

// Counts the files opened in a folder, as the kernel reports each open: no clock involved.
class OpenCounter {
public:
    // Non-blocking, so that reading an empty queue returns at once instead of waiting for the next
    // open.
    explicit OpenCounter(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ready() const { return m_fd >= 0; }
    // Drains the queue until read() has nothing more to give. The count is kept between calls, so
    // a later call returns the total since the watch began.
    int filesOpened()
    {
        // Read as inotify_event in place, so the buffer needs that type's alignment.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return m_opened;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Opening the watched folder itself is reported too, as a directory and without a
                // name; only named files count.
                if (!(event->mask & IN_ISDIR) && event->len > 0)
                    ++m_opened;
                // Events differ in length: len covers the name with its padding, so the next
                // header starts right after it.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_opened = 0;
};

// Stopped at its first hit, the search keeps that hit and reads no further than it had come:
// the last file's hit is never reached.
TEST(SearchWorkerTest, StopKeepsTheHitsSoFarAndEndsEarly)
{
    const int files = 3000;
    const Collections fixture(1, files, {0, files - 1}, 40);
    // Made after the fixture has written its files, so those opens are not counted.
    OpenCounter opens(fixture.collections()[0].folder + QStringLiteral("/Res"));
    ASSERT_TRUE(opens.ready());
    auto worker = std::make_unique<SearchWorker>();
    // Titles searched too, before the data, but none of them matches.
    SearchRequest both = request(fixture, true, true, 4);
    // Replaces the tree's own titles, two of which match: a title hit would stop the search before
    // it came to the data.
    both.collections[0].shownTitles = QStringList{"другое"};
    const SearchRun run = runSearch(*worker, std::move(both), fixture.path(),
                                    [](SearchWorker &w, const SearchRun &) { w.stop(); });
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_EQ(run.hits, std::vector<std::string>{"0|data|вот цель номер 0|c0/Res/MS0000"});
    ASSERT_FALSE(run.progress.empty());
    EXPECT_LT(run.progress.back(), files);
    EXPECT_FALSE(worker->isRunning());

    // The same worker starts again at once, while the stopped run's threads may still wind down.
    const SearchRun again = runSearch(*worker, request(fixture, true, false, 2), fixture.path());
    EXPECT_EQ(again.finished, std::vector<bool>{false});
    EXPECT_EQ(again.hits.size(), 2u);
    // Every thread has ended: the second run read every file, the stopped one only a few.
    worker.reset();
    const int opened = opens.filesOpened();
    // The full run alone accounts for 3000 opens; had the stopped run read on to the end as well,
    // there would be 6000.
    EXPECT_GE(opened, files);
    EXPECT_LT(opened, 2 * files);
}

TEST(SearchWorkerTest, StartWhileRunningIsIgnored)
{
    const Collections fixture(2, 20, {3});
    SearchWorker worker;
    SearchRequest other = request(fixture, true, false, 2);
    // This word is in the filler of every file, so a second search that did start would show up as
    // many more hits.
    other.text = QStringLiteral("строка");
    // Shows that the callback ran; without it the test would pass even if the second start had
    // never been tried.
    bool startedAgain = false;
    const SearchRun run = runSearch(worker, request(fixture, true, false, 2), fixture.path());
    EXPECT_EQ(run.hits, std::vector<std::string>{"0|data|вот цель номер 3|c0/Res/MS0003"});
    // Asked again from inside the first search: nothing new starts.
    SearchWorker second;
    const SearchRun ignored = runSearch(second, request(fixture, true, false, 2), fixture.path(),
                                  [&](SearchWorker &w, const SearchRun &) {
                                      w.start(other);
                                      startedAgain = true;
                                  });
    EXPECT_TRUE(startedAgain);
    EXPECT_EQ(ignored.started.size(), 1u);
    EXPECT_EQ(ignored.hits, run.hits);
    EXPECT_EQ(ignored.finished, std::vector<bool>{false});
}

// Whatever could not be read whole is said once, in a fixed order, and the rest is still searched:
// a tree file that is a FIFO, one deeper than the program opens, a Res that is a file, a data file
// over the bound (sparse, so it costs no disk).
TEST(SearchWorkerTest, SaysWhatItCouldNotSearch)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("fifo/Res")));
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here:
    // a worker that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("fifo/SpisTree.txt"))).constData(), 0600), 0);
    writeFile(root.filePath(QStringLiteral("fifo/Res/MS1")), "@&|Arial|10|0|clBlack\r\nцель\r\n");
    {
        QFile big(root.filePath(QStringLiteral("fifo/Res/MS2")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over 512 MiB, which is the 536870912 expected below as the size limit.
        ASSERT_TRUE(big.resize((qint64(512) << 20) + 1));
    }
    ASSERT_TRUE(root.mkpath(QStringLiteral("deep")));
    QByteArray deep = "R|0|цель сверху|0|\r\n";
    for (int depth = 1; depth <= 1001; ++depth)
        deep += "P|" + QByteArray::number(depth) + "|цель|0|\r\n";
    writeFile(root.filePath(QStringLiteral("deep/SpisTree.txt")), deep);
    writeFile(root.filePath(QStringLiteral("deep/Res")), "not a folder");

    SearchRequest r;
    r.text = QStringLiteral("цель");
    r.collections = {{QStringLiteral("fifo"), root.filePath(QStringLiteral("fifo")), std::nullopt},
                     {QStringLiteral("deep"), root.filePath(QStringLiteral("deep")), std::nullopt}};
    r.titles = true;
    r.threads = 2;
    SearchWorker worker;
    std::vector<std::string> skips;
    QObject::connect(&worker, &SearchWorker::skipped, &worker, [&](const std::vector<SearchSkip> &said) {
        for (const SearchSkip &s : said) {
            // Kind, path, file error, size limit and problem text in one string, so a single
            // comparison checks both the content and the order.
            skips.push_back(std::to_string(int(s.what)) + "|" + root.relativeFilePath(s.path).toStdString() + "|"
                            + std::to_string(s.fileError) + "|" + std::to_string(s.sizeLimit) + "|"
                            + s.problem.english().toStdString());
        }
    });
    const SearchRun run = runSearch(worker, std::move(r), dir.path());
    EXPECT_EQ(run.finished, std::vector<bool>{false});
    EXPECT_EQ(run.hits.size(), 1001u + 1u); // the titles above the cut, then MS1
    EXPECT_EQ(run.hits.back(), "0|data|цель|fifo/Res/MS1");
    // Tree files come first, in the order of the collections, then the Res that is no folder, then
    // the single data file.
    const std::vector<std::string> expected{
        "2|fifo/SpisTree.txt|160|1073741824|",
        "2|deep/SpisTree.txt|0|0|line 1002: deeper than 1000 levels",
        "0|deep/Res|160|0|",
        "1|fifo/Res/MS2|161|536870912|",
    };
    EXPECT_EQ(skips, expected);
}

TEST(SearchWorkerTest, DestroyedWhileRunningWaitsForItsThreads)
{
    const Collections fixture(1, 500, {}, 40);
    // Repeated because the threads may be at a different point each time the worker is destroyed.
    for (int i = 0; i < 3; ++i) {
        auto worker = std::make_unique<SearchWorker>();
        worker->start(request(fixture, true, true, 4));
        // No event loop runs in this test, so the worker has to count as running from start()
        // itself.
        EXPECT_TRUE(worker->isRunning());
        worker.reset();
    }
}

} // namespace
