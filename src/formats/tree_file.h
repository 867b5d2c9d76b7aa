#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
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
        QString error;           // why that line could not be placed

        bool complete() const { return errorLine == 0; }
        // "line N: reason", or empty when complete.
        QString errorText() const;
    };

    // A leading byte-order mark is skipped; lines may end in CR LF, LF or CR. The parent of a
    // child line at depth L is the most recent node read at depth L-1, even when that node
    // belongs to an earlier section. Reading stops at the first line that cannot be placed: a
    // depth or icon index that is not a decimal number, or a child line with no node at L-1.
    static Content read(const QByteArray &bytes);

    // Every field is written as given (a data reference on a top-level line too). An empty list
    // gives an empty array: callers never write an empty tree.
    static QByteArray write(const std::vector<Line> &lines);
    static void appendLine(QByteArray &out, bool topLevel, int depth, QStringView caption, int icon,
                           QStringView dataRef);
};
