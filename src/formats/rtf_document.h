#pragma once

#include "formats/rtf_char_format.h"
#include "formats/rtf_picture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// A group of a file kept as the file had it, so that what the editor cannot hold is written back
// unchanged: a picture (shown), an object, a footnote, a bookmark, a destination unknown here.
struct RtfObject {
    QByteArray rtf;
    std::optional<RtfPicture> picture;  // the picture the group shows
    int unicodeSkip = 1;  // \uc where it stood, which its \uN read by
    bool operator==(const RtfObject &) const = default;
};

// A tab stop of a paragraph, in twips from the left indent's origin.
struct RtfTab {
    enum class Kind : std::uint8_t { Left, Center, Right, Decimal };
    int position = 0;
    Kind kind = Kind::Left;
    bool operator==(const RtfTab &) const = default;
};

// How a paragraph is laid out, in twips.
struct RtfParagraphLayout {
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;  // of the first line against the left indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;  // \sl: at least this, exactly its size when negative, single when 0
    bool lineMultiple = false;  // \slmult1: lineSpacing in 240ths of a single line
    QList<RtfTab> tabs;
    int list = 0;       // \ls: the list of the header's list table the paragraph is in
    int listLevel = 0;  // \ilvl
    bool operator==(const RtfParagraphLayout &) const = default;
};

// A row of a table as its definition (\trowd) states it, in twips from the margin.
struct RtfTableRow {
    struct Cell {
        enum Side { Top, Left, Bottom, Right };
        int right = 0;  // \cellx: where the cell ends
        std::array<int, 4> borders{};  // the width of its border on each side; 0: none
        bool operator==(const Cell &) const = default;
    };
    int left = 0;  // \trleft
    int gap = 0;   // \trgaph: half the space between cells
    QList<Cell> cells;
    bool operator==(const RtfTableRow &) const = default;
};

// Formatted text as paragraphs of runs. A line break inside a paragraph is U+2028 in a run's text,
// as in QTextDocument.
struct RtfDocument {
    enum class Alignment { Left, Center, Right, Justify };

    struct Run {
        QString text;
        RtfCharFormat format;
        int envelope = -1;  // the innermost envelope the run stands in, an index into envelopes
        std::shared_ptr<const RtfObject> object = nullptr;  // a run of no text holding a kept group

        bool operator==(const Run &other) const
        {
            return text == other.text && format == other.format && envelope == other.envelope
                   && (object == other.object || (object && other.object && *object == *other.object));
        }
    };

    struct Paragraph {
        QList<Run> runs;
        Alignment alignment = Alignment::Left;
        // False for the last paragraph of a file that ends inside it with only kept groups in it:
        // it ends no line of the text.
        bool ended = true;
        RtfParagraphLayout layout = {};
        // The paragraphs of a table follow one another, a cell's last one ending it; the last of
        // a row also names its definition, an index into rows.
        bool inTable = false;
        bool endsCell = false;
        int row = -1;
        // Its cell, one of no text, ends with the row's end and not with a cell's end of its own.
        bool byRow = false;
        int keptTable = -1;  // the kept table it was read from, an index into keptTables
        bool operator==(const Paragraph &) const = default;
    };

    // A group around runs whose start and end are kept as the file had them while the runs
    // themselves are edited: a field (a link among them) around its result, an object around
    // the picture it shows.
    struct Envelope {
        QByteArray prefix;  // from its opening brace to where the runs begin
        int closing = 1;    // the braces that end it after the runs
        int parent = -1;
        QString link;       // the target of a link
        int unicodeSkip = 1;  // \uc where it starts
        bool operator==(const Envelope &) const = default;
    };

    struct Font {
        int index = 0;
        QString face;
        int charset = -1;  // -1: none given
        bool operator==(const Font &) const = default;
    };

    // What the file's header held: its tables keep their numbers, so that the groups kept
    // verbatim still mean the fonts and colours they name.
    struct Head {
        int codePage = 1251;
        int defaultFont = 0;
        QList<Font> fonts;
        QList<RtfColor> colors;  // invalid: the automatic colour
        QList<QByteArray> groups;  // the header's groups the reader does not act on (style sheet, lists…)
        bool tables = false;       // it has nested tables, which are read as lines of text
        bool operator==(const Head &) const = default;
    };

    // A table of a file with nested tables, which the editor holds as lines of text: its RTF as
    // the file had it, written back in place of its paragraphs while they stay as they were read.
    // It reads by what was in force where it starts.
    struct KeptTable {
        QByteArray rtf;
        Alignment alignment = Alignment::Left;
        RtfParagraphLayout layout = {};
        RtfCharFormat format = {};
        int unicodeSkip = 1;
        bool operator==(const KeptTable &) const = default;
    };

    QList<Paragraph> paragraphs;
    QList<Envelope> envelopes = {};
    QList<KeptTable> keptTables = {};
    QList<RtfTableRow> rows = {};
    Head head = {};

    // The tables and the code page are how a file numbered what its runs carry; two documents
    // are the same when their text, formats and kept groups are.
    bool operator==(const RtfDocument &other) const
    {
        return paragraphs == other.paragraphs && envelopes == other.envelopes && rows == other.rows
               && keptTables == other.keptTables && head.groups == other.head.groups;
    }

    // The text as the plain-text path gives it: every paragraph and line break ends a line, and a
    // tab parts the cells of a row.
    QString plainText() const;
};
