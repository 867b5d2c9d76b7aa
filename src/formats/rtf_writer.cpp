/*
 * Turns an RtfDocument into RTF bytes in one forward pass. Fonts and colours are gathered first,
 * because their tables stand before the body and runs refer to them by number. Paragraphs follow
 * with their layout, runs and ending, while a table kept verbatim is copied once in place of the
 * paragraphs read from it. The writer tracks the state a reader would hold, so a run states only
 * what changed. Code that opens or closes groups or copies kept RTF must keep that record in step
 * or force a full restatement.
 */
#include "formats/rtf_writer.h"

#include "formats/rtf_code_page.h"
#include "formats/rtf_hyperlink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The fallback bytes of the document's code page, looked up by character.
class FallbackTable {
public:
    // For a multi-byte page the table stays all zeros, so byteFor finds nothing and appendText
    // falls back to a question mark.
    explicit FallbackTable(int codePage)
    {
        const RtfCodePage page(codePage);
        if (page.isMultiByte())
            return;
        for (int b = 0x80; b < 0x100; ++b) {
            const char16_t c = page.character(static_cast<unsigned char>(b));
            // A byte the page leaves undefined gets the key 0, which byteFor refuses to match.
            m_pairs[std::size_t(b - 0x80)] = {c == u'\uFFFD' ? char16_t(0) : c, static_cast<unsigned char>(b)};
        }
        // Sorted by character, as the binary search in byteFor needs.
        std::sort(m_pairs.begin(), m_pairs.end());
    }

    // 0 when the page has no byte for c.
    unsigned char byteFor(char16_t c) const
    {
        // Paired with byte 0, the key sorts before any real entry for c, so if several bytes give
        // the same character the lowest one is found.
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), std::pair<char16_t, unsigned char>{c, 0});
        return it != m_pairs.end() && it->first == c && c != 0 ? it->second : 0;
    }

private:
    std::array<std::pair<char16_t, unsigned char>, 128> m_pairs{};
};

// The charset stated for fonts that collectTables adds; fonts from the file keep their own. Code
// pages not listed give 0.
int charsetFor(int codePage)
{
    switch (codePage) {
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1257: return 186;
    default: return 0;
    }
}

// Holds the output and the modelled reader state for a single document. write() is meant to run
// once per object, since it appends to members that are not reset.
class Writer {
public:
    explicit Writer(const RtfDocument &document)
        : m_document(document), m_fallback(document.head.codePage)
    {
    }

    QByteArray write()
    {
        const RtfDocument::Head &head = m_document.head;
        // Must come before any output: the tables and the starting state below are built from what
        // it gathers.
        collectTables();
        m_out.reserve(1024);
        m_out += "{\\rtf1";
        switch (head.codePage) {
        case 10000: m_out += "\\mac"; break;
        case 437: m_out += "\\pc"; break;
        case 850: m_out += "\\pca"; break;
        default: m_out += "\\ansi\\ansicpg" + QByteArray::number(head.codePage); break;
        }
        m_out += "\\deff" + QByteArray::number(head.defaultFont) + "{\\fonttbl";
        for (const RtfDocument::Font &font : std::as_const(m_fonts)) {
            m_out += "{\\f" + QByteArray::number(font.index) + "\\fnil";
            // A negative charset means none is known, so no word is written for it.
            if (font.charset >= 0)
                m_out += "\\fcharset" + QByteArray::number(font.charset);
            // The font name must be parted from the control word before it. appendText puts the
            // space before the first character it writes; if the flag is still set afterwards, the
            // space is added here.
            m_delimit = true;
            appendText(RtfCharFormat::cleanFace(font.face));
            if (m_delimit)
                m_out += ' ';
            m_out += ";}";
            m_delimit = false;
        }
        m_out += "}\r\n{\\colortbl";
        // A colour's position in this list is the number that \cf and \highlight use, so entries
        // are written in order and none is left out. An invalid colour becomes an entry without
        // components, which readers take as automatic.
        for (const RtfColor &c : std::as_const(m_colors)) {
            if (c.isValid()) {
                m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                         + "\\blue" + QByteArray::number(c.blue());
            } else if (&c == &m_colors.first()) {
                m_out += ' ';
            }
            m_out += ';';
        }
        m_out += "}\r\n";
        for (const QByteArray &group : head.groups)
            m_out += group + "\r\n";
        m_out += "\\viewkind4\\uc1";
        m_delimit = true;
        // From here m_state must match what a reader holds, or writeFormat would leave out a
        // change that is needed.
        m_state = plainState();
        const QList<RtfDocument::Paragraph> &paragraphs = m_document.paragraphs;
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const int kept = keptTableOf(paragraphs.at(i));
            if (kept < 0) {
                writeParagraph(paragraphs.at(i));
                continue;
            }
            // Consecutive paragraphs with the same kept table are one copy of it: if paragraphs 4
            // to 9 name table 0, it is written at 4 and the others add nothing.
            if (i == 0 || keptTableOf(paragraphs.at(i - 1)) != kept)
                writeKeptTable(m_document.keptTables.at(kept));
            // Skipped paragraphs still count, because writeRowDefinition uses this number as an
            // index into the document's list.
            ++m_paragraphNumber;
        }
        closeEnvelopes(0);
        m_out += "}\r\n";
        return m_out;
    }

private:
    // An envelope written for a link the editor made: numbered after the document's own.
    struct Opened {
        // Envelopes of the document use their own index; ids from envelopes.size() upwards point
        // into m_links.
        int id;
        QByteArray prefix;
        // How many braces end the envelope.
        int closing;
        // This and the force flag are copies taken before the opening brace; closeEnvelopes puts
        // them back, just as the reader returns to its earlier state.
        RtfCharFormat state;
        bool force;
        // The paragraph being written when the envelope was opened, which tells whether closing it
        // undoes a later paragraph's layout.
        int paragraph;
        int unicodeSkip;
    };

    // An index past the end of the list counts as no kept table, so the paragraph is then written
    // from its own runs.
    int keptTableOf(const RtfDocument::Paragraph &paragraph) const
    {
        return paragraph.keptTable < m_document.keptTables.size() ? paragraph.keptTable : -1;
    }

    // In what was in force where it started, so that it reads as it did; what it leaves in force
    // is undone after it.
    void writeKeptTable(const RtfDocument::KeptTable &table)
    {
        // The copy stands outside any envelope; a link left open by the paragraph before would
        // otherwise take it in.
        closeEnvelopes(0);
        RtfDocument::Paragraph start;
        start.alignment = table.alignment;
        start.layout = table.layout;
        writeParagraphFormat(start);
        word("plain");
        if (table.unicodeSkip != 1)
            word("uc", table.unicodeSkip);
        // After \plain the record in m_state no longer holds, so the format is stated in full.
        m_force = true;
        writeFormat(table.format);
        // Ends the last control word, so that the first copied bytes cannot be read as part of it.
        if (m_delimit)
            m_out += ' ';
        m_out += table.rtf;
        m_out += "\r\n\\pard\\plain\\uc1\r\n";
        m_delimit = false;
        // m_state still holds the table's format although \plain has just reset the reader;
        // forcing the next run makes that difference harmless.
        m_force = true;
        m_afterObject = false;
    }

    // Starts from the file's own tables and only appends to them, because groups copied verbatim
    // refer to fonts and colours by the numbers they had.
    void collectTables()
    {
        const RtfDocument::Head &head = m_document.head;
        m_fonts = head.fonts;
        m_colors = head.colors;
        if (m_colors.isEmpty())
            m_colors.append(RtfColor());
        const int newCharset = charsetFor(head.codePage);
        // With fonts 0 and 1 in the table and default font 0, a new face gets 2. If no entry has
        // the default number, the first new face takes it.
        auto addFace = [&](const QString &face) {
            if (std::any_of(m_fonts.begin(), m_fonts.end(), [&](const auto &f) { return f.face == face; }))
                return;
            // A face the file did not have: the default font's number when free, else the first free one.
            auto used = [&](int i) {
                return std::any_of(m_fonts.begin(), m_fonts.end(), [&](const auto &f) { return f.index == i; });
            };
            int index = head.defaultFont;
            if (used(index)) {
                index = 0;
                while (used(index) || index == head.defaultFont)
                    ++index;
            }
            m_fonts.append({index, face, newCharset});
        };
        bool autoColor = false;
        auto addFormat = [&](const RtfCharFormat &format) {
            addFace(format.face);
            if (!format.color.isValid())
                autoColor = true;
            else if (!m_colors.contains(format.color))
                m_colors.append(format.color);
            // Index 0 means no highlight: a highlight colour needs one of its own after it.
            if (format.background.isValid() && m_colors.indexOf(format.background, 1) < 0)
                m_colors.append(format.background);
        };
        for (const RtfDocument::Paragraph &paragraph : m_document.paragraphs) {
            if (keptTableOf(paragraph) >= 0)
                continue;  // its groups name what the file named
            // Kept objects are left out: they state their own format, and writeFormat is not
            // called for them.
            for (const RtfDocument::Run &run : paragraph.runs) {
                if (!run.object)
                    addFormat(run.format);
            }
        }
        // writeKeptTable states this format before the copy, so its face and colours need entries
        // too.
        for (const RtfDocument::KeptTable &table : m_document.keptTables)
            addFormat(table.format);
        // Without runs or file fonts the table would be empty, and \deff would name no entry.
        if (m_fonts.isEmpty())
            addFace(QStringLiteral("Times New Roman"));
        // An invalid colour stands for automatic and needs an entry like any other, or indexOf in
        // writeFormat would give -1. With red alone in the file's table, automatic text gets
        // number 1.
        if (autoColor && !m_colors.contains(RtfColor()))
            m_colors.append(RtfColor());
    }

    // What \plain leaves, and what the body starts with.
    RtfCharFormat plainState() const
    {
        RtfCharFormat f;
        for (const RtfDocument::Font &font : m_fonts) {
            if (font.index == m_document.head.defaultFont) {
                f.face = font.face;
                break;
            }
        }
        // \plain also returns to colour 0, whatever the file put there, so the model takes that
        // entry and not simply automatic.
        f.color = m_colors.value(0);
        return f;
    }

    // Looks up by face, so two fonts of one face both come out as the first of them. The default
    // number is the answer for a face not in the table.
    int fontIndex(const QString &face) const
    {
        for (const RtfDocument::Font &font : m_fonts) {
            if (font.face == face)
                return font.index;
        }
        return m_document.head.defaultFont;
    }

    // The envelopes a run stands in, outermost first; a link no envelope gives gets one of its own.
    QList<int> chainOf(const RtfDocument::Run &run)
    {
        // Walks from the innermost envelope to its parents, putting each in front: envelope 3
        // inside 1 gives 1, 3. The contains() test ends the walk if the parents form a loop.
        QList<int> chain;
        // Already true for a run without a link, which needs no envelope for one.
        bool linked = run.format.link.isEmpty();
        for (int i = run.envelope; i >= 0 && i < m_document.envelopes.size() && !chain.contains(i);
             i = m_document.envelopes.at(i).parent) {
            chain.prepend(i);
            linked = linked || m_document.envelopes.at(i).link == run.format.link;
        }
        if (!linked) {
            // One target keeps one id, so neighbouring runs with the same link share a single
            // field. With two envelopes in the document, the second new link gets id 3.
            qsizetype k = m_links.indexOf(run.format.link);
            if (k < 0) {
                m_links.append(run.format.link);
                k = m_links.size() - 1;
            }
            chain.append(int(m_document.envelopes.size() + k));
        }
        return chain;
    }

    // Leaves the outermost keep envelopes open and closes the rest from the inside out, restoring
    // the model at each step.
    void closeEnvelopes(qsizetype keep)
    {
        bool earlier = false;
        while (m_open.size() > keep) {
            const Opened o = m_open.takeLast();
            m_out += QByteArray(o.closing, '}');
            m_delimit = false;
            if (o.unicodeSkip != 1)
                word("uc1");
            m_state = o.state;
            m_force = o.force;
            // An envelope opened in paragraph 4 and closed in 5 has the \pard of 5 inside it, so
            // the layout must be stated again. One opened in 5 has that \pard before its brace.
            earlier = earlier || o.paragraph != m_paragraphNumber;
        }
        // The closing braces undid the paragraph's properties stated inside them.
        if (earlier && m_paragraph)
            writeParagraphFormat(*m_paragraph);
    }

    // Writes the start of one envelope and records how to end it. The document's envelopes are
    // copied from their stored prefix; a new link gets a HYPERLINK field built here.
    void openEnvelope(int id)
    {
        QByteArray prefix;
        int closing = 0;
        int unicodeSkip = 1;
        if (id < m_document.envelopes.size()) {
            prefix = m_document.envelopes.at(id).prefix;
            closing = m_document.envelopes.at(id).closing;
            unicodeSkip = m_document.envelopes.at(id).unicodeSkip;
        } else {
            prefix = "{\\field{\\*\\fldinst{";
            // The prefix opens three groups, two are closed after the instruction and \fldrslt
            // opens another, which leaves two to close.
            closing = 2;
        }
        // Must be recorded before anything below changes the force flag, since closing returns to
        // the state outside the group.
        m_open.append({id, prefix, closing, m_state, m_force, m_paragraphNumber, unicodeSkip});
        // Its start reads \uN as it did where it stood.
        if (unicodeSkip != 1)
            word("uc", unicodeSkip);
        m_out += prefix;
        m_delimit = false;
        if (id >= m_document.envelopes.size()) {
            m_delimit = true;
            appendText(hyperlinkInstruction(m_links.at(id - m_document.envelopes.size())));
            m_out += "}}{\\fldrslt";
            m_delimit = true;
        }
        // What the kept start states is not known here: the runs state all of theirs.
        word("plain");
        word("uc1");
        m_force = true;
    }

    // \pard resets the layout first, so values of zero and left alignment can be left out.
    void writeParagraphFormat(const RtfDocument::Paragraph &paragraph)
    {
        word("pard");
        // Indexed by the alignment's numeric value, so the order here must follow the enum; kTab
        // below depends on the tab kind in the same way.
        static constexpr std::array<const char *, 4> kAlign{nullptr, "qc", "qr", "qj"};
        if (const char *a = kAlign[std::size_t(paragraph.alignment)])
            word(a);
        const RtfParagraphLayout &l = paragraph.layout;
        const std::pair<const char *, int> values[] = {{"li", l.leftIndent}, {"ri", l.rightIndent}, {"fi", l.firstIndent},
                                                       {"sb", l.spaceBefore}, {"sa", l.spaceAfter}, {"sl", l.lineSpacing}};
        for (const auto &[name, value] : values) {
            if (value)
                word(name, value);
        }
        if (l.lineMultiple)
            word("slmult", 1);
        static constexpr std::array<const char *, 4> kTab{nullptr, "tqc", "tqr", "tqdec"};
        // The kind goes before the position, because it applies to the next \tx.
        for (const RtfTab &tab : l.tabs) {
            if (const char *k = kTab[std::size_t(tab.kind)])
                word(k);
            word("tx", tab.position);
        }
        if (l.list) {
            word("ls", l.list);
            word("ilvl", l.listLevel);
        }
        if (paragraph.inTable)
            word("intbl");
    }

    // Before a row's first paragraph: the definition its last one names.
    void writeRowDefinition()
    {
        const QList<RtfDocument::Paragraph> &paragraphs = m_document.paragraphs;
        const qsizetype at = m_paragraphNumber;
        // Only the first paragraph of a row gets the definition. A table paragraph before this one
        // with no row number means the row has already begun.
        if (!paragraphs.at(at).inTable || (at > 0 && paragraphs.at(at - 1).inTable && paragraphs.at(at - 1).row < 0))
            return;
        // The row number is on the row's last paragraph: for row values -1, -1, 2 the search from
        // the first stops at the third and uses definition 2.
        qsizetype last = at;
        while (last < paragraphs.size() && paragraphs.at(last).row < 0)
            ++last;
        // An open row at the end of the document has no number to find, and a number outside the
        // list has no definition.
        if (last == paragraphs.size() || paragraphs.at(last).row >= m_document.rows.size())
            return;
        const RtfTableRow &row = m_document.rows.at(paragraphs.at(last).row);
        m_out += "\\trowd";
        m_delimit = true;
        word("trgaph", row.gap);
        word("trleft", row.left);
        // A cell's borders go before its \cellx, which completes the cell.
        for (const RtfTableRow::Cell &cell : row.cells) {
            static constexpr std::array<const char *, 4> kSides{"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"};
            for (std::size_t side = 0; side < kSides.size(); ++side) {
                // The four widths are in the order top, left, bottom, right; zero means no border
                // on that side.
                if (cell.borders[side] > 0) {
                    word(kSides[side]);
                    word("brdrs");
                    word("brdrw", cell.borders[side]);
                }
            }
            word("cellx", cell.right);
        }
        m_out += "\r\n";
        m_delimit = false;
    }

    // Envelopes are not closed at the end of a paragraph, so a link running over several
    // paragraphs stays one field. The next run that does not stand in them, a kept table or the
    // end of the document closes them.
    void writeParagraph(const RtfDocument::Paragraph &paragraph)
    {
        m_paragraph = &paragraph;
        writeRowDefinition();
        writeParagraphFormat(paragraph);
        for (const RtfDocument::Run &run : paragraph.runs) {
            const QList<int> chain = chainOf(run);
            // Keeps the outer envelopes shared with the run before: with 1, 3 open and 1, 5
            // needed, 3 is closed and 5 opened inside 1.
            qsizetype common = 0;
            while (common < m_open.size() && common < chain.size() && m_open.at(common).id == chain.at(common))
                ++common;
            closeEnvelopes(common);
            for (qsizetype i = common; i < chain.size(); ++i)
                openEnvelope(chain.at(i));
            if (run.object) {
                // Kept apart: a picture's stand-in for older readers right after it is read as its part.
                if (m_afterObject)
                    m_out += "{}";
                if (run.object->unicodeSkip != 1) {
                    m_out += "{\\uc" + QByteArray::number(run.object->unicodeSkip);
                    m_out += run.object->rtf;
                    m_out += '}';
                } else {
                    m_out += run.object->rtf;
                }
                m_delimit = false;
                m_afterObject = true;
                continue;
            }
            m_afterObject = false;
            writeFormat(run.format);
            appendText(run.text);
        }
        // A cell inside the row ends with \cell alone. The row's last cell adds \row, or has only
        // \row when byRow says that the row's end closes it.
        if (paragraph.endsCell) {
            // A row the file left open stays open.
            m_out += paragraph.row >= 0 && paragraph.ended ? (paragraph.byRow ? "\\row\r\n" : "\\cell\\row\r\n") : "\\cell\r\n";
            m_afterObject = false;
        } else if (paragraph.ended) {
            m_out += "\\par\r\n";
            m_afterObject = false;
        }
        // Whatever comes next starts with a backslash or a brace, which ends a pending control
        // word without a space.
        m_delimit = false;
        m_paragraph = nullptr;
        ++m_paragraphNumber;
    }

    // Writes only the differences from m_state unless m_force is set, then records the run's
    // format as the new state.
    void writeFormat(const RtfCharFormat &f)
    {
        const bool all = m_force;
        m_force = false;
        if (all || f.face != m_state.face)
            word("f", fontIndex(f.face));
        // RTF sizes count half points: 10.25 points gives 20.5, rounded to 21. The lower bound
        // avoids a size of zero.
        const int halfPoints = std::max(1, int(std::lround(f.pointSize * 2)));
        if (all || halfPoints != int(std::lround(m_state.pointSize * 2)))
            word("fs", halfPoints);
        if (all || f.bold != m_state.bold)
            word(f.bold ? "b" : "b0");
        if (all || f.italic != m_state.italic)
            word(f.italic ? "i" : "i0");
        if (all || f.underline != m_state.underline)
            word(f.underline ? "ul" : "ulnone");
        if (all || f.strikeOut != m_state.strikeOut)
            word(f.strikeOut ? "strike" : "strike0");
        if (all || f.color != m_state.color)
            word("cf", int(m_colors.indexOf(f.color)));
        if (all || f.vertical != m_state.vertical) {
            static constexpr std::array<const char *, 3> kVertical{"nosupersub", "super", "sub"};
            word(kVertical[std::size_t(f.vertical)]);
        }
        // Searched from entry 1, since \highlight0 means none; a highlight of the same colour as
        // entry 0 uses its second entry.
        if (all || f.background != m_state.background)
            word("highlight", f.background.isValid() ? int(m_colors.indexOf(f.background, 1)) : 0);
        m_state = f;
        // Keeps the size as written, so 10.25 is remembered as 10.5, which is what the reader has.
        m_state.pointSize = halfPoints / 2.0;
    }

    void word(const char *name, int param)
    {
        word(name);
        m_out += QByteArray::number(param);
    }

    // The space after a control word is only owed here. appendText pays it when text follows, as
    // it would otherwise be read as part of the word; before another backslash or a brace none is
    // needed.
    void word(const char *name)
    {
        m_out += '\\';
        m_out += name;
        m_delimit = true;
    }

    void appendText(const QString &text)
    {
        for (QChar qc : text) {
            const char16_t c = qc.unicode();
            // The line separator and the newline both become \line, so they read back alike.
            if (c == u'\t' || c == u'\u2028' || c == u'\n') {
                word(c == u'\t' ? "tab" : "line");
                continue;
            }
            if (c < 0x20)
                continue;  // control codes have no place in the text
            if (m_delimit) {
                m_out += ' ';
                m_delimit = false;
            }
            if (c == u'\\' || c == u'{' || c == u'}') {
                m_out += '\\';
                m_out += char(c);
            } else if (c < 0x7F) {  // DEL too as \u: a multi-byte page would read its byte as no character
                m_out += char(c);
            } else {
                m_out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 0x10000 : int(c));
                if (const unsigned char u = m_fallback.byteFor(c)) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    m_out += "\\'";
                    m_out += kHex[u >> 4];
                    m_out += kHex[u & 15];
                } else {
                    m_out += '?';
                }
            }
        }
    }

    const RtfDocument &m_document;
    QByteArray m_out;
    QList<RtfDocument::Font> m_fonts;
    QList<RtfColor> m_colors;
    QStringList m_links;         // targets of links the document's envelopes do not give
    // Outermost first, so it can be compared with chainOf from the front and closed from the back.
    QList<Opened> m_open;
    // Set only while writeParagraph runs; when null, closeEnvelopes has no layout to restate.
    const RtfDocument::Paragraph *m_paragraph = nullptr;
    int m_paragraphNumber = 0;
    RtfCharFormat m_state;  // what the reader holds at this point of the output
    bool m_force = false;   // the next run states its whole format
    bool m_afterObject = false;
    bool m_delimit = false; // a control word was written last and needs its space
    FallbackTable m_fallback;
};

} // namespace

QByteArray writeRtf(const RtfDocument &document)
{
    return Writer(document).write();
}
