#include "search/search_worker.h"

struct SearchWorker::Run {};

SearchWorker::SearchWorker(QObject *parent) : QObject(parent) {}

SearchWorker::~SearchWorker() = default;

void SearchWorker::start(SearchRequest) {}

void SearchWorker::stop() {}

bool SearchWorker::isRunning() const
{
    return false;
}
