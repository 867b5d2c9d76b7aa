#pragma once

#include "formats/read_problem.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <climits>
#include <functional>
#include <string_view>
#include <vector>

// The tree file of a collection: one line per node in depth-first order,
// "R" or "P" | depth | caption | icon index | data reference, each line ended by CR LF.
// Nothing is escaped, so a "|" inside a caption shifts the fields that follow it.
class TreeFile {
public:
    struct Line {
        bool topLevel = false; // the marker is exactly "R"
        int depth = 0;         // 0 on top-level lines, whatever their depth field says
        QString caption;
        int icon = 0;          // taken over unchanged, also outside 0..4
        QString dataRef;       // always empty on top-level lines
        int parent = -1;       // index of the parent line, -1 on top-level lines
    };

    struct Content {
        std::vector<Line> lines; // every node read before a malformed line
        int errorLine = 0;       // 1-based number of the malformed line; 0 when all was read
        // Why that line could not be placed; when every line was placed, the first line that is
        // not valid UTF-8 (its text was read with U+FFFD, and writing it back would lose bytes).
        ReadProblem problem;

        bool complete() const { return errorLine == 0; }
        // Anything a rewrite of the file would lose: lines not read, or bytes not UTF-8.
        bool damaged() const { return problem.isSet(); }
        // "line N: reason" in English, or empty when nothing is wrong.
        QString errorText() const { return problem.english(); }
    };

    // A leading byte-order mark is skipped; lines may end in CR LF, LF or CR. The parent of a
    // child line at depth L is the most recent node read at depth L-1, even when that node
    // belongs to an earlier section. Reading stops at the first line that cannot be placed: a
    // depth or icon index that is not a decimal number, or a child line with no node at L-1.
    // Bytes that are not UTF-8 are read as U+FFFD and reported, but reading goes on. A child line
    // deeper than maxDepth stops reading too.
    static Content read(const QByteArray &bytes, int maxDepth = INT_MAX);

    // A line as read() places it, before its text is decoded; the views point into the bytes.
    struct LineBytes {
        bool topLevel = false;
        int depth = 0;
        std::string_view caption;
        int icon = 0;
        std::string_view dataRef; // empty on top-level lines
        int parent = -1;
        bool utf8 = true;         // false when the line is not valid UTF-8
    };
    // The one parser behind read(): takes each line placed, in order, and returns what read()
    // would, without the lines. pramo-cli prints the bytes straight from here.
    static Content scan(QByteArrayView bytes, const std::function<void(const LineBytes &)> &take,
                        int maxDepth = INT_MAX);
    // A field's text as read() decodes it: each sequence that is not UTF-8 as U+FFFD.
    static QString decodeField(std::string_view bytes);

    // Every field is written as given (a data reference on a top-level line too). An empty list
    // gives an empty array: callers never write an empty tree.
    static QByteArray write(const std::vector<Line> &lines);
    static void appendLine(QByteArray &out, bool topLevel, int depth, QStringView caption, int icon,
                           QStringView dataRef);
    // The same from texts already in UTF-8.
    static void appendLine(QByteArray &out, bool topLevel, int depth, std::string_view caption, int icon,
                           std::string_view dataRef);
};
