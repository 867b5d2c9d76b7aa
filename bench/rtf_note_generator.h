/*
 * Makes RTF test notes in memory for the benchmarks. A note is written word by word, with lengths,
 * letters, separators and formats drawn from a pseudo-random sequence kept in the object, so a
 * second note goes on where the first stopped and a new object starts over. Pictures go into a
 * copy of a finished note, at paragraph ends found by the exact bytes written there.
 */
#pragma once

// A large note as RichEdit writes it: Cyrillic as \'hh escapes, the format changing every few
// words. Deterministic, so that every run reads the same bytes.

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>

namespace benchgen {

class RtfNoteGenerator {
public:
    // The size is a floor, not a limit: it is checked only between words and the ending comes on
    // top, so even size 0 gives the header and a closed group.
    QByteArray note(qsizetype size)
    {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}"
                         "{\\f1\\fnil\\fcharset204 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                         "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs24 ";
        rtf.reserve(size + 4096);
        static constexpr std::array kFormats{"\\b ", "\\b0 ", "\\i ", "\\i0 ", "\\f1 ", "\\f0 ", "\\fs28 ",
                                             "\\fs24 ", "\\cf1 ", "\\cf0 ", "\\ul ", "\\ulnone "};
        static constexpr char kHex[] = "0123456789abcdef";
        int words = 0;
        while (rtf.size() < size) {
            const int letters = 3 + int(next() % 8);
            for (int i = 0; i < letters; ++i) {
                // In code page 1251 the 32 codes from 0xC0 are capitals and those from 0xE0 small
                // letters; 0xE5 is written as \'e5.
                const unsigned byte = (i == 0 && next() % 8 == 0 ? 0xC0 : 0xE0) + next() % 32;
                rtf += "\\'";
                rtf += kHex[byte >> 4];
                rtf += kHex[byte & 15];
            }
            ++words;
            if (words % 80 == 0)
                rtf += ".\\par\r\n";
            else if (next() % 4 == 0)
                rtf += kFormats[next() % kFormats.size()];
            else
                rtf += next() % 10 == 0 ? ", " : " ";
        }
        rtf += "\\par\r\n}\r\n";
        rtf += '\0';
        return rtf;
    }

    // The same note with a picture group after every few paragraphs, count of them spread
    // evenly, each the given PNG bytes as hex at 15 twips a pixel.
    static QByteArray withPictures(const QByteArray &note, int count, const QByteArray &png, int width, int height)
    {
        QByteArray group = "{\\pict\\pngblip\\picw" + QByteArray::number(width) + "\\pich" + QByteArray::number(height)
                           + "\\picwgoal" + QByteArray::number(width * 15) + "\\pichgoal" + QByteArray::number(height * 15)
                           + "\r\n" + png.toHex() + "}";
        qsizetype ends = note.count("\\par\r\n");
        // Dividing by count + 1 leaves text after the last picture: 103 ends and 50 pictures give
        // step 2, the last at end 100. With fewer ends than pictures the step is 1 and the ends
        // run out first.
        const qsizetype step = std::max<qsizetype>(1, ends / (count + 1));
        QByteArray out;
        out.reserve(note.size() + count * group.size());
        qsizetype from = 0;
        int added = 0;
        for (qsizetype i = 1; added < count; ++i) {
            const qsizetype at = note.indexOf("\\par\r\n", from);
            if (at < 0)
                break;
            out += note.mid(from, at - from);
            if (i % step == 0) {
                out += group;
                ++added;
            }
            from = at;
            out += "\\par\r\n";
            from += 6;
        }
        out += note.mid(from);
        return out;
    }

private:
    std::uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat with short periods, and callers take remainders,
        // so they are dropped.
        return m_state >> 8;
    }
    std::uint32_t m_state = 12345;
};

} // namespace benchgen
