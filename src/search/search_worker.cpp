#include "search/search_worker.h"

#include "search/data_file_list.h"
#include "search/search_data_file.h"
#include "search/search_titles.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr int kMaxThreads = 64;
// Waking the owner's thread for every small file would cost more than reading it; a screen shows
// no more than this anyway.
constexpr auto kHandOverInterval = std::chrono::milliseconds(10);

} // namespace

// One search: the reading threads write into it, the owner's thread takes from it what they found.
struct SearchWorker::Run {
    SearchRequest request;
    std::atomic<bool> stopRequested{false};
    std::thread coordinator;

    std::vector<DataFileEntry> files;      // written before the readers start, then only read
    std::atomic<qsizetype> nextFile{0};    // the next file a reader takes

    std::mutex mutex;                      // guards everything below
    std::vector<std::optional<QString>> found; // per file, set when it was searched
    std::vector<std::unique_ptr<SearchSkip>> fileSkips; // per file, when it could not be read (rare)
    std::vector<bool> searched;
    qsizetype passedOn = 0;                // files handed on in list order
    std::optional<qint64> steps;           // to be said by started()
    std::vector<SearchHit> hits;           // not yet handed to the owner
    std::vector<SearchSkip> skips;         // not yet handed to the owner
    qint64 done = 0;
    qint64 doneSaid = 0;
    bool ended = false;
    bool stopped = false;
    bool handOverPosted = false;
    bool anyHit = false;
    std::atomic<bool> threadsDone{false};
    std::chrono::steady_clock::time_point lastHandOver;
};

SearchWorker::SearchWorker(QObject *parent) : QObject(parent) {}

SearchWorker::~SearchWorker()
{
    if (m_run)
        m_stopped.push_back(m_run);
    for (const std::shared_ptr<Run> &run : m_stopped)
        run->stopRequested = true;
    for (const std::shared_ptr<Run> &run : m_stopped)
        run->coordinator.join();
}

bool SearchWorker::isRunning() const
{
    return m_run != nullptr;
}

void SearchWorker::stop()
{
    if (!m_run || m_run->stopRequested.exchange(true))
        return;
    // Ended from this thread, without waiting for reading threads that may not even be scheduled.
    QMetaObject::invokeMethod(
        this, [this, weak = std::weak_ptr<Run>(m_run)] { handOver(weak.lock(), true); }, Qt::QueuedConnection);
}

void SearchWorker::start(SearchRequest request)
{
    if (m_run)
        return;
    std::erase_if(m_stopped, [](const std::shared_ptr<Run> &old) {
        if (!old->threadsDone)
            return false;
        old->coordinator.join();
        return true;
    });
    auto run = std::make_shared<Run>();
    run->request = std::move(request);
    m_run = run;

    // Called with the run's mutex held: asks the owner's thread to take what is waiting, once
    // until it has taken it. Only the start, the first hit and the end go at once; the rest waits
    // until the last hand-over is a while ago.
    auto postHandOver = [this, weak = std::weak_ptr<Run>(run)](Run &r, bool urgent) {
        if (r.handOverPosted)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!urgent && now - r.lastHandOver < kHandOverInterval)
            return;
        r.lastHandOver = now;
        r.handOverPosted = true;
        QMetaObject::invokeMethod(this, [this, weak] { handOver(weak.lock(), false); }, Qt::QueuedConnection);
    };

    auto searchFiles = [run, postHandOver] {
        Run &r = *run;
        const DataFileMatcher matcher(r.request.text, r.request.match);
        const qsizetype count = qsizetype(r.files.size());
        while (!r.stopRequested.load(std::memory_order_relaxed)) {
            const qsizetype k = r.nextFile.fetch_add(1);
            if (k >= count)
                break;
            std::optional<SearchSkip> skip;
            std::optional<QString> line = matcher.search(r.files[size_t(k)].path, &skip);
            const std::lock_guard lock(r.mutex);
            r.found[size_t(k)] = std::move(line);
            if (skip)
                r.fileSkips[size_t(k)] = std::make_unique<SearchSkip>(std::move(*skip));
            r.searched[size_t(k)] = true;
            // A file found early waits for those before it, so the order is that of the list.
            const qsizetype before = r.passedOn;
            const size_t hitsBefore = r.hits.size();
            while (r.passedOn < count && r.searched[size_t(r.passedOn)]) {
                std::optional<QString> &hit = r.found[size_t(r.passedOn)];
                if (hit) {
                    const DataFileEntry &file = r.files[size_t(r.passedOn)];
                    r.hits.push_back(SearchHit{false, file.collection, std::move(*hit), file.path});
                    hit.reset();
                }
                if (std::unique_ptr<SearchSkip> &skip = r.fileSkips[size_t(r.passedOn)]) {
                    r.skips.push_back(std::move(*skip));
                    skip.reset();
                }
                ++r.passedOn;
            }
            if (r.passedOn > before) {
                r.done += r.passedOn - before;
                const bool firstHit = !r.anyHit && r.hits.size() > hitsBefore;
                r.anyHit = r.anyHit || firstHit;
                postHandOver(r, firstHit);
            }
        }
    };

    run->coordinator = std::thread([run, postHandOver, searchFiles] {
        Run &r = *run;
        const SearchRequest &q = r.request;
        std::vector<SearchSkip> skips;
        std::vector<QStringList> titles;
        if (q.titles) {
            for (const SearchCollection &c : q.collections) {
                std::optional<SearchSkip> skip;
                titles.push_back(r.stopRequested ? QStringList() : collectionTitles(c, &skip));
                if (skip)
                    skips.push_back(std::move(*skip));
            }
        }
        if (q.data)
            r.files = buildDataFileList(q.collections, &skips);
        qint64 steps = qint64(r.files.size());
        for (const QStringList &t : titles)
            steps += t.size();
        {
            const std::lock_guard lock(r.mutex);
            r.found.resize(r.files.size());
            r.fileSkips.resize(r.files.size());
            r.searched.resize(r.files.size());
            r.steps = steps;
            r.skips = std::move(skips);
            postHandOver(r, true);
        }

        // The titles come first, as they are already read; the data files after them.
        for (size_t c = 0; c < titles.size() && !r.stopRequested; ++c) {
            const QStringList matching = matchingTitles(titles[c], q.text, q.match);
            const std::lock_guard lock(r.mutex);
            for (const QString &title : matching)
                r.hits.push_back(SearchHit{true, qsizetype(c), title, q.collections[c].folder});
            r.done += titles[c].size();
            const bool firstHit = !r.anyHit && !matching.isEmpty();
            r.anyHit = r.anyHit || firstHit;
            postHandOver(r, firstHit);
        }

        const int wanted = q.threads > 0 ? q.threads : QThread::idealThreadCount();
        const qsizetype helpers = std::clamp<qsizetype>(std::min<qsizetype>(wanted, kMaxThreads),
                                                        1, std::max<qsizetype>(1, qsizetype(r.files.size())))
            - 1;
        std::vector<std::thread> readers;
        for (qsizetype i = 0; i < helpers; ++i)
            readers.emplace_back(searchFiles);
        searchFiles();
        for (std::thread &t : readers)
            t.join();

        {
            const std::lock_guard lock(r.mutex);
            r.ended = true;
            r.stopped = r.stopRequested;
            postHandOver(r, true);
        }
        r.threadsDone = true;
    });
}

void SearchWorker::handOver(const std::shared_ptr<Run> &run, bool stopNow)
{
    // A slot may run an event loop of its own that hands over too: the run stays alive meanwhile,
    // and only one hand-over sees the end.
    if (!run || run != m_run)
        return;
    Run &r = *run;
    std::optional<qint64> steps;
    std::vector<SearchHit> hits;
    std::vector<SearchSkip> skips;
    qint64 done = 0;
    bool doneChanged = false;
    bool ended = false;
    bool stopped = false;
    {
        const std::lock_guard lock(r.mutex);
        r.handOverPosted = false;
        steps = std::exchange(r.steps, std::nullopt);
        hits.swap(r.hits);
        skips.swap(r.skips);
        done = r.done;
        doneChanged = done != r.doneSaid;
        r.doneSaid = done;
        ended = std::exchange(r.ended, false) || stopNow;
        stopped = r.stopped || stopNow;
        if (stopNow)
            r.handOverPosted = true; // nothing more is taken from this run
    }
    if (steps)
        emit started(*steps);
    if (!hits.empty())
        emit hitsFound(hits);
    if (!skips.empty())
        emit skipped(skips);
    if (doneChanged)
        emit progressed(done);
    if (!ended || m_run != run)
        return;
    if (stopNow)
        m_stopped.push_back(run);
    else
        r.coordinator.join();
    m_run.reset();
    emit finished(stopped);
}
