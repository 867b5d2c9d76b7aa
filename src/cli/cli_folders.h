#pragma once

#include "search/search_worker.h"

#include <QString>
#include <vector>

// The collections FOLDER stands for: itself, or its subfolders that are collections, in name order
// compared without case. Empty, with the reason, when it stands for none.
std::vector<SearchCollection> collectionsOf(const QString &folder, QString *reason);
