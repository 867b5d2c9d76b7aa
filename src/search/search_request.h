#pragma once

#include "search/case_fold.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One collection of a search's range.
struct SearchCollection {
    QString displayName;                     // as shown in the window's collection choice
    QString folder;                          // the collection folder (holds SpisTree.txt and Res)
    // Titles in tree order of a tree on screen with unsaved changes; when set, used instead of
    // reading SpisTree.txt.
    std::optional<QStringList> shownTitles;
};

struct SearchRequest {
    QString text;
    CaseMatch match = CaseMatch::Exact;
    std::vector<SearchCollection> collections; // the range, in order
    bool data = true;                          // search the data files
    bool titles = false;                       // search the node titles, before the data
    int threads = 0;                           // reading threads; 0 = QThread::idealThreadCount()
};
