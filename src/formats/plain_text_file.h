#pragma once

#include "formats/fontspec.h"
#include "formats/read_problem.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// A plain-text node's data file: the format line "@&|face|size|style|colour", then the text lines.
struct PlainTextFile {
    std::optional<FontSpec> font; // set when the first line is a format line whose parts convert
    bool fontUnreadable = false;  // the first line is a format line, but a part does not convert
    QStringList lines;
    // NotUtf8 with the file's line (the format line is line 1): the lines hold U+FFFD there, and
    // writing them back would lose the bytes.
    ReadProblem problem;
};

// The first line is always taken out, whether or not it is a format line.
PlainTextFile readPlainTextFile(const QByteArray &bytes);
QByteArray writePlainTextFile(const FontSpec &font, const QStringList &lines);
// The text alone, as exported to a file of the user's choice.
QByteArray writePlainTextExport(const QStringList &lines);
