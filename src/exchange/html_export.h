#pragma once

#include "exchange/exchange_error.h"
#include "exchange/exchange_note.h"
#include "exchange/export_source.h"

struct ExportResult {
    ExchangeError error;  // set when the export stopped; what was written stays
    ExchangeNotes notes;  // what was not carried over whole
    qint64 nodes = 0;     // nodes written
};

// A folder any browser opens without a server: index.html with the tree as nested lists of
// links, tree.html the same for the frame beside every page, style.css, and in nodes/ one page
// per node with its text and its pictures as PNG. outDir must be missing or empty; nothing
// is written outside it, and no page links outside it.
ExportResult exportHtml(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress = {});
