#pragma once

#include "exchange/html_export.h"

// The file at the top of a Markdown export (read by the Markdown import) that keeps the order
// of the nodes, their captions as they were and their kinds: "path|caption|MS" a line, the path
// below the top, "/" between its names.
inline constexpr QLatin1StringView kOrderFileName(".pramo-order");

// A folder that any Markdown editor reads: a folder per section and per node with children
// (and per subsection without data), a .md per node with data, its pictures as PNG beside it.
// outDir must be missing or empty; nothing is written outside it.
ExportResult exportMarkdown(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress = {});
