/*
 * Turns a document into RTF in two passes. The first gathers the distinct faces and valid colours,
 * whose positions become the \f and \cf numbers; the second writes the header, the tables and the
 * paragraphs. m_state follows the format in force in the output, so that only differences are
 * written. A Writer serves one document, since its output and tables are not cleared.
 */
#include "formats/rtf_writer.h"

#include "formats/rtf_code_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// The fallback bytes: cp1251 as the system converter knows it, looked up by character.
class FallbackTable {
public:
    FallbackTable()
    {
        const RtfCodePage page(1251);
        for (int b = 0x80; b < 0x100; ++b) {
            const char16_t c = page.character(static_cast<unsigned char>(b));
            // A byte without a character is filed under 0. appendText asks only for characters
            // from 0x80 up, so it never finds such an entry.
            m_pairs[std::size_t(b - 0x80)] = {c == u'\uFFFD' ? char16_t(0) : c, static_cast<unsigned char>(b)};
        }
        std::sort(m_pairs.begin(), m_pairs.end());
    }

    // 0 when cp1251 has no byte for c.
    unsigned char byteFor(char16_t c) const
    {
        // Stored bytes start at 0x80, so {c, 0} sorts just before the entry for c and the search
        // lands on it.
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), std::pair<char16_t, unsigned char>{c, 0});
        return it != m_pairs.end() && it->first == c ? it->second : 0;
    }

private:
    std::array<std::pair<char16_t, unsigned char>, 128> m_pairs{};
};

class Writer {
public:
    QByteArray write(const RtfDocument &document)
    {
        collectTables(document);
        m_out.reserve(1024);
        m_out += "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl";
        for (qsizetype i = 0; i < m_faces.size(); ++i) {
            m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            // The space written above already ends \fcharset204, and m_delimit is still false, so
            // the name gets no second one.
            appendText(RtfCharFormat::cleanFace(m_faces.at(i)));
            m_out += ";}";
        }
        // The lone ';' is entry 0, the default colour, which moves m_colors[0] to \cf1.
        m_out += "}\r\n{\\colortbl ;";
        for (const RtfColor &c : m_colors) {
            m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                     + "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        m_out += "}\r\n\\viewkind4\\uc1";
        m_delimit = true;
        for (const RtfDocument::Paragraph &paragraph : document.paragraphs)
            writeParagraph(paragraph);
        m_out += "}\r\n";
        return m_out;
    }

private:
    void collectTables(const RtfDocument &document)
    {
        for (const RtfDocument::Paragraph &paragraph : document.paragraphs) {
            for (const RtfDocument::Run &run : paragraph.runs) {
                if (!m_faces.contains(run.format.face))
                    m_faces.append(run.format.face);
                if (run.format.color.isValid() && !m_colors.contains(run.format.color))
                    m_colors.append(run.format.color);
            }
        }
        // \deff0 needs an entry 0 even when the document has no runs.
        if (m_faces.isEmpty())
            m_faces.append(QStringLiteral("Times New Roman"));
        m_state.face = m_faces.first();
    }

    // \pard resets the alignment but not the character format, so m_state carries over from one
    // paragraph to the next.
    void writeParagraph(const RtfDocument::Paragraph &paragraph)
    {
        word("pard");
        // Indexed by the Alignment value, so the order must match the enum. Entry 0 writes no word
        // and leaves what \pard has set.
        static constexpr std::array<const char *, 4> kAlign{nullptr, "qc", "qr", "qj"};
        if (const char *a = kAlign[std::size_t(paragraph.alignment)])
            word(a);
        for (const RtfDocument::Run &run : paragraph.runs) {
            writeFormat(run.format);
            appendText(run.text);
        }
        m_out += "\\par\r\n";
        m_delimit = false;
    }

    void writeFormat(const RtfCharFormat &f)
    {
        if (f.face != m_state.face)
            word("f", int(m_faces.indexOf(f.face)));
        // \fs counts half points: 10.3 pt gives 20.6, written as 21, and a size of 0 becomes 1.
        const int halfPoints = std::max(1, int(std::lround(f.pointSize * 2)));
        if (halfPoints != int(std::lround(m_state.pointSize * 2)))
            word("fs", halfPoints);
        if (f.bold != m_state.bold)
            word(f.bold ? "b" : "b0");
        if (f.italic != m_state.italic)
            word(f.italic ? "i" : "i0");
        if (f.underline != m_state.underline)
            word(f.underline ? "ul" : "ulnone");
        if (f.strikeOut != m_state.strikeOut)
            word(f.strikeOut ? "strike" : "strike0");
        if (f.color != m_state.color)
            word("cf", f.color.isValid() ? int(m_colors.indexOf(f.color)) + 1 : 0);
        m_state = f;
        // Keeps the size as written. With a raw size of 0, the next run would compare 0 with 1 and
        // repeat \fs1.
        m_state.pointSize = halfPoints / 2.0;
    }

    void word(const char *name, int param)
    {
        word(name);
        m_out += QByteArray::number(param);
    }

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
            // Comes before the control code test, which would drop tab and '\n'.
            if (c == u'\t' || c == u'\u2028' || c == u'\n') {
                word(c == u'\t' ? "tab" : "line");
                continue;
            }
            if (c < 0x20)
                continue;  // control codes have no place in the text
            // A reader takes the first space after a control word as its end, so " x" after \b
            // must go out with two spaces to keep its own.
            if (m_delimit) {
                m_out += ' ';
                m_delimit = false;
            }
            if (c == u'\\' || c == u'{' || c == u'}') {
                m_out += '\\';
                m_out += char(c);
            } else if (c < 0x80) {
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

    QByteArray m_out;
    QStringList m_faces;
    QList<RtfColor> m_colors;
    RtfCharFormat m_state;  // what the reader holds at this point of the output
    bool m_delimit = false; // a control word was written last and needs its space
    FallbackTable m_fallback;
};

} // namespace

QByteArray writeRtf(const RtfDocument &document)
{
    return Writer().write(document);
}
