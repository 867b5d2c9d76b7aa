#pragma once

#include "exchange/import_result.h"

// A new collection in newFolder (which must not exist) from a CherryTree document, .ctd or
// .ctb: rich texts into formatted text (bold, italic, underline, strike-out, colour, size),
// plain and code texts into plain text, pictures into an image node after the text. A node
// with a text and children, and a top node with a text (sections carry none), gets its text
// as a first child named after it. Tables, code boxes and links are kept as text, anchors and
// embedded files left out, each with a note. A protected document is refused. The document is
// only read.
ImportResult importCherryTree(const QString &file, const QString &newFolder, const ExchangeProgress &progress = {});
