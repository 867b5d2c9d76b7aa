#pragma once

#include "exchange/import_result.h"

// A new collection in newFolder (which must not exist) from a folder of notes: folders become
// sections and subsections, .md and .txt files nodes (Markdown as formatted text, text as plain
// text), the pictures a note shows, where they lie inside the folder, an image node after it.
// Notes at the top go into a section named after the folder. Order and captions come from
// .pramo-order where an export left one, otherwise from the names, numbers in them compared
// as numbers. The folder is only read.
ImportResult importMarkdownFolder(const QString &folder, const QString &newFolder,
                                  const ExchangeProgress &progress = {});
