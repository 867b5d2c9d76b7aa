#pragma once

#include "search/case_fold.h"
#include "search/search_request.h"
#include "search/search_skip.h"

#include <QStringList>

// The node titles of a collection in tree order: its shownTitles when set, else its tree file,
// read with the tree file reader as the program opens it. A missing or unreadable tree file gives
// none; a damaged one gives the titles read before the damage. A tree file that exists and was
// not read whole is said in skipped, when given.
QStringList collectionTitles(const SearchCollection &collection, std::optional<SearchSkip> *skipped = nullptr);
// The titles that contain text, in order.
QStringList matchingTitles(const QStringList &titles, const QString &text, CaseMatch match = CaseMatch::Exact);
