#pragma once

#include "formats/rtf_char_format.h"
#include "formats/rtf_document.h"

#include <string_view>

// Receives what RtfParser reads: runs of text and the ends of paragraphs; in formatted reading
// also the groups it keeps verbatim and the envelopes around runs.
class RtfSink {
public:
    virtual ~RtfSink() = default;
    // A piece of one paragraph; consecutive pieces may share a format.
    virtual void text(std::u16string_view text, const RtfCharFormat &format, int envelope = -1) = 0;
    virtual void paragraphEnd(RtfDocument::Alignment alignment) = 0;

    // A group kept in its place in the text.
    virtual void object(RtfObject, const RtfCharFormat &, int /*envelope*/) {}
    // Bytes that belong to the group given last (a picture's stand-in for older readers).
    virtual void extendObject(QByteArrayView) {}
    // An envelope around the runs that follow; its number for text() and object().
    virtual int envelope(RtfDocument::Envelope) { return -1; }
    // A header group kept as it was.
    virtual void headerGroup(QByteArray) {}
    // The file ends inside a paragraph that holds only kept groups.
    virtual void openParagraphEnd(RtfDocument::Alignment) {}
    virtual void head(RtfDocument::Head) {}
    // The layout of the paragraph whose end comes next.
    virtual void paragraphLayout(const RtfParagraphLayout &, bool /*inTable*/) {}
    // In formatted reading a table's cell and row end there, not as tabs and paragraph ends.
    // byRow: the row's end closes the cell, with no cell end of its own.
    virtual void cellEnd(RtfDocument::Alignment alignment, bool /*byRow*/) { paragraphEnd(alignment); }
    virtual void rowEnd(const RtfTableRow &) {}
    // A table kept as the file had it, read as the paragraphs [first, end) handed on.
    virtual void keptTable(RtfDocument::KeptTable, int /*first*/, int /*end*/) {}
};
