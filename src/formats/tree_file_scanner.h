#pragma once

#include "formats/tree_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <climits>
#include <functional>
#include <vector>

// The tree file parser of TreeFile::scan, fed the file a piece at a time in order, so that a
// reader need not hold the whole file: only a line cut by the end of a piece is kept until the
// next piece ends it. Pieces may be cut anywhere, between CR and LF too; the lines and the
// result are those of TreeFile::scan over the whole file.
class TreeFileScanner {
public:
    using Take = std::function<void(const TreeFile::LineBytes &)>;

    // take gets each line placed, in order; its views are valid during the call only.
    explicit TreeFileScanner(Take take, int maxDepth = INT_MAX);

    // False once reading stopped at a line that cannot be placed; the rest is not looked at.
    bool feed(QByteArrayView bytes);
    // The end of the file: reads a last line that has no line end, and returns what scan would.
    TreeFile::Content finish();

private:
    struct RawLine;
    static const char *scanLine(const char *p, const char *limit, RawLine &raw);
    // p is at a CR or LF: where the next line starts, or end when this piece holds no more.
    const char *pastLineEnd(const char *p, const char *end);
    // The line gathered in m_cut; ended: its line end was seen.
    bool takeHeldLine(bool ended);
    // One whole line without its line end; false when it stopped the reading.
    bool takeLine(const RawLine &raw);

    Take m_take;
    int m_maxDepth;
    QByteArray m_cut;        // the start of a line the last piece did not end
    bool m_holding = true;   // the line under way goes to m_cut: the first always does
    bool m_afterCr = false;  // the last piece ended in CR: an LF first in the next belongs to it
    bool m_stopped = false;
    // m_ancestors[k] is the index of the most recent line read at depth k.
    std::vector<int> m_ancestors;
    int m_lineNumber = 0;
    int m_placed = 0;
    int m_notUtf8Line = 0;
    TreeFile::Content m_content;
};
