#pragma once

#include "search/search_hit.h"
#include "search/search_request.h"
#include "search/search_skip.h"

#include <QObject>
#include <memory>
#include <vector>

// Runs one search at a time off the owner's thread: the titles first, then the data files, read and
// matched on reading threads. Everything it says reaches the thread that owns it, in the order of
// the collections and of the data file list, so a search gives the same rows on every run.
class SearchWorker : public QObject {
    Q_OBJECT
public:
    explicit SearchWorker(QObject *parent = nullptr);
    ~SearchWorker() override;          // stops and waits for its threads
    void start(SearchRequest request); // ignored while a search runs
    void stop();                       // returns at once; finished(true) follows soon
    bool isRunning() const;

signals:
    void started(qint64 steps);                          // data files + title nodes to visit
    void hitsFound(const std::vector<SearchHit> &hits);  // titles in tree order, then data-file-list order
    // What could not be read whole: tree files, then Res folders, then data files in list order.
    void skipped(const std::vector<SearchSkip> &skips);
    void progressed(qint64 done);                        // at most once per file; steps done so far
    void finished(bool stopped);                         // once per start; after the last hitsFound

private:
    struct Run;
    // Takes what the run's threads left for this thread. A stopped run ends here at once: the
    // files still being read are dropped, and its threads wind down on their own.
    void handOver(const std::shared_ptr<Run> &run, bool stopNow);

    std::shared_ptr<Run> m_run;
    std::vector<std::shared_ptr<Run>> m_stopped; // runs ended by stop() whose threads may still run
};
