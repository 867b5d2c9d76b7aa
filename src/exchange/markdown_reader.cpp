/*
 * Turns a Markdown note's bytes into paragraphs of formatted runs, with its pictures and links
 * collected beside them. readMarkdown hands md4c the text and a Reader; md4c calls back in
 * document order, and the static callbacks pass each event to the Reader given as self. Block
 * events open and close paragraphs, span events raise and lower counters, and text is appended
 * with the format those counters give at that moment. The blank paragraph between blocks is noted
 * when one ends and written when the next starts.
 */
#include "exchange/markdown_reader.h"

#include <QStringDecoder>
#include <md4c.h>
#include <vector>

namespace {

const QString &fixedFace()
{
    static const QString face = QStringLiteral("Liberation Mono");
    return face;
}

// Drops the "&" and ";" and reads the rest: "&#x41;" leaves "#x41", whose "41" read as hex gives
// "A". A name not in the table comes back as written.
QString decodeEntity(const QString &entity)
{
    // "&name;", "&#N;" or "&#xN;"
    const QStringView body = QStringView(entity).mid(1, entity.size() - 2);
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == QLatin1Char('x') || body[1] == QLatin1Char('X'));
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        // Zero, surrogate halves, values above 0x10ffff and numbers that do not parse (ok is
        // false) become U+FFFD.
        if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
            return QString(QChar::ReplacementCharacter);
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const std::pair<const char *, char16_t> kNamed[] = {
        {"amp", u'&'},       {"lt", u'<'},         {"gt", u'>'},       {"quot", u'"'},
        {"apos", u'\''},     {"nbsp", u'\u00a0'},  {"copy", u'\u00a9'}, {"reg", u'\u00ae'},
        {"mdash", u'\u2014'}, {"ndash", u'\u2013'}, {"hellip", u'\u2026'}, {"laquo", u'\u00ab'},
        {"raquo", u'\u00bb'}, {"shy", u'\u00ad'},   {"deg", u'\u00b0'},  {"times", u'\u00d7'},
    };
    for (const auto &[name, c] : kNamed) {
        if (body == QLatin1String(name))
            return QString(QChar(c));
    }
    return entity;
}

class Reader {
public:
    MarkdownNote note;

    static int enterBlock(MD_BLOCKTYPE type, void *detail, void *self)
    {
        static_cast<Reader *>(self)->enter(type, detail);
        return 0;
    }
    static int leaveBlock(MD_BLOCKTYPE type, void *, void *self)
    {
        static_cast<Reader *>(self)->leave(type);
        return 0;
    }
    static int enterSpan(MD_SPANTYPE type, void *detail, void *self)
    {
        static_cast<Reader *>(self)->enterSpan(type, detail);
        return 0;
    }
    static int leaveSpan(MD_SPANTYPE type, void *, void *self)
    {
        static_cast<Reader *>(self)->leaveSpan(type);
        return 0;
    }
    static int text(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *self)
    {
        static_cast<Reader *>(self)->text(type, QString::fromUtf8(text, qsizetype(size)));
        return 0;
    }

private:
    struct List {
        bool ordered;
        unsigned next;
    };

    void enter(MD_BLOCKTYPE type, void *detail)
    {
        switch (type) {
        case MD_BLOCK_UL: m_lists.push_back({false, 0}); break;
        case MD_BLOCK_OL: m_lists.push_back({true, static_cast<MD_BLOCK_OL_DETAIL *>(detail)->start}); break;
        case MD_BLOCK_LI: {
            List &list = m_lists.back();
            // Two blanks for each list around this one: a bullet one level down gets "  • ", and
            // the second item of a top-level ordered list starting at 3 gets "4. ".
            m_prefix = QString(int(m_lists.size() - 1) * 2, QLatin1Char(' '))
                       + (list.ordered ? QStringLiteral("%1. ").arg(list.next++) : QStringLiteral("• "));
            // The prefix is held back until the item's first block or text, because md4c sends no
            // paragraph blocks in a tight list.
            m_itemStart = true;
            break;
        }
        case MD_BLOCK_H: {
            const unsigned level = static_cast<MD_BLOCK_H_DETAIL *>(detail)->level;
            m_heading = level == 1 ? 20 : level == 2 ? 17 : level == 3 ? 15 : 13;
            startParagraph();
            break;
        }
        case MD_BLOCK_CODE:
            m_codeBlock = true;
            startParagraph();
            break;
        case MD_BLOCK_HR:
            startParagraph();
            append(QStringLiteral("———"));
            break;
        case MD_BLOCK_P:
        case MD_BLOCK_HTML:
            startParagraph();
            break;
        default: break;
        }
    }

    void leave(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            m_lists.pop_back();
            endBlock();
            break;
        case MD_BLOCK_H:
            m_heading = 0;
            endBlock();
            break;
        case MD_BLOCK_CODE:
            m_codeBlock = false;
            // The last line's end is still pending here. Forgetting it keeps a block of two lines
            // at two paragraphs and keeps the next code block from starting with an extra one.
            m_codeLineEnded = false;
            endBlock();
            break;
        case MD_BLOCK_HR:
        case MD_BLOCK_P:
        case MD_BLOCK_HTML:
        case MD_BLOCK_QUOTE:
            endBlock();
            break;
        default: break;
        }
    }

    void enterSpan(MD_SPANTYPE type, void *detail)
    {
        switch (type) {
        // Counters, not flags: emphasis can nest, and leaving the inner span must keep the outer
        // one's style.
        case MD_SPAN_EM: ++m_italic; break;
        case MD_SPAN_STRONG: ++m_bold; break;
        case MD_SPAN_DEL: ++m_strike; break;
        case MD_SPAN_U: ++m_underline; break;
        case MD_SPAN_CODE: ++m_code; break;
        case MD_SPAN_A: {
            const auto *a = static_cast<MD_SPAN_A_DETAIL *>(detail);
            m_links.push_back(attribute(a->href));
            // Marks where this link's text begins in m_linkText, so that leaveSpan can cut it out
            // again.
            m_linkTextStart.push_back(m_linkText.size());
            break;
        }
        case MD_SPAN_IMG:
            // An image inside another's description adds only its words: "![a ![b](x)](y)" records
            // the picture y with the text "a b". The empty text appended here keeps both lists the
            // same length.
            if (m_image++ == 0) {
                note.pictures.append(attribute(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src));
                note.pictureTexts.append(QString());
            }
            break;
        default: break;
        }
    }

    void leaveSpan(MD_SPANTYPE type)
    {
        switch (type) {
        case MD_SPAN_EM: --m_italic; break;
        case MD_SPAN_STRONG: --m_bold; break;
        case MD_SPAN_DEL: --m_strike; break;
        case MD_SPAN_U: --m_underline; break;
        case MD_SPAN_CODE: --m_code; break;
        case MD_SPAN_A: {
            const QString href = m_links.back();
            const QString shown = m_linkText.mid(m_linkTextStart.back());
            m_links.pop_back();
            m_linkTextStart.pop_back();
            if (!href.isEmpty()) {
                note.links.append(href);
                // A link reading "Guide" to guide.md becomes "Guide (guide.md)". One whose text is
                // its own target is not written twice, though it is still listed in links.
                if (shown != href)
                    append(QStringLiteral(" (") + href + QLatin1Char(')'));
            }
            break;
        }
        case MD_SPAN_IMG: --m_image; break;
        default: break;
        }
    }

    void text(MD_TEXTTYPE type, const QString &piece)
    {
        if (m_image > 0) {
            // A picture's description; the picture goes to a node of its own.
            QString &description = note.pictureTexts.last();
            description += type == MD_TEXT_ENTITY ? decodeEntity(piece)
                           : type == MD_TEXT_SOFTBR || type == MD_TEXT_BR ? QStringLiteral(" ")
                                                                          : piece;
            return;
        }
        switch (type) {
        case MD_TEXT_NULLCHAR: append(QString(QChar::ReplacementCharacter)); break;
        case MD_TEXT_BR: append(QString(QChar::LineSeparator)); break;
        case MD_TEXT_SOFTBR: append(QStringLiteral(" ")); break;
        case MD_TEXT_ENTITY: append(decodeEntity(piece)); break;
        case MD_TEXT_CODE:
            if (m_codeBlock) {
                // A code block's lines end in "\n" pieces; the last one ends the block.
                if (piece == QLatin1String("\n")) {
                    m_codeLineEnded = true;
                    return;
                }
                if (m_codeLineEnded) {
                    m_codeLineEnded = false;
                    newParagraph();
                }
            }
            append(piece);
            break;
        default: append(piece); break;
        }
    }

    // md4c cuts a target into typed substrings. The offsets have one entry more than the types,
    // equal to a.size, which ends the loop and makes i + 1 readable: "a&amp;b" has offsets 0, 1,
    // 6, 7 and gives "a&b".
    static QString attribute(const MD_ATTRIBUTE &a)
    {
        QString out;
        for (unsigned i = 0; a.substr_offsets[i] < a.size; ++i) {
            const QString part = QString::fromUtf8(a.text + a.substr_offsets[i],
                                                   qsizetype(a.substr_offsets[i + 1] - a.substr_offsets[i]));
            out += a.substr_types[i] == MD_TEXT_ENTITY ? decodeEntity(part)
                   : a.substr_types[i] == MD_TEXT_NULLCHAR ? QString(QChar::ReplacementCharacter)
                                                           : part;
        }
        return out;
    }

    void newParagraph()
    {
        note.document.paragraphs.append(RtfDocument::Paragraph{});
        m_open = true;
    }

    // Opens the paragraph of a new block, first writing the empty one an earlier endBlock asked
    // for. Nothing goes ahead of the note's first paragraph.
    void startParagraph()
    {
        if (!note.document.paragraphs.isEmpty() && m_gap)
            note.document.paragraphs.append(RtfDocument::Paragraph{});
        newParagraph();
        m_gap = false;
        // A list item's first block goes on the line its bullet begins.
        if (m_itemStart) {
            m_itemStart = false;
            appendPlain(m_prefix);
        }
    }

    // Adds nothing itself: the gap waits for the next startParagraph, so nested blocks that end
    // together ask for one gap, not several.
    void endBlock()
    {
        m_open = false;
        m_gap = true;
    }

    RtfCharFormat format() const
    {
        RtfCharFormat f;
        f.bold = m_bold > 0 || m_heading > 0;
        f.italic = m_italic > 0;
        f.strikeOut = m_strike > 0;
        f.underline = m_underline > 0;
        if (m_heading > 0)
            f.pointSize = m_heading;
        if (m_code > 0 || m_codeBlock)
            f.face = fixedFace();
        return f;
    }

    void appendPlain(const QString &piece) { appendRun(piece, RtfCharFormat{}); }

    void append(const QString &piece)
    {
        // In a tight list the previous item's paragraph is still open, so m_open alone would run
        // the items together.
        if (!m_open || m_itemStart)
            startParagraph();
        appendRun(piece, format());
        m_linkText += piece;
    }

    // Needs a paragraph to exist, as last() must not be called on an empty list. md4c delivers
    // text in pieces, split at entities for one; neighbours of equal format join into one run.
    void appendRun(const QString &piece, const RtfCharFormat &f)
    {
        if (piece.isEmpty())
            return;
        QList<RtfDocument::Run> &runs = note.document.paragraphs.last().runs;
        if (!runs.isEmpty() && runs.last().format == f)
            runs.last().text += piece;
        else
            runs.append({piece, f});
    }

    std::vector<List> m_lists;
    QString m_prefix;
    bool m_itemStart = false;
    bool m_open = false;
    // An empty paragraph is due before the next block.
    bool m_gap = false;
    bool m_codeBlock = false;
    bool m_codeLineEnded = false;
    int m_heading = 0;
    int m_bold = 0;
    int m_italic = 0;
    int m_strike = 0;
    int m_underline = 0;
    int m_code = 0;
    int m_image = 0;
    std::vector<QString> m_links;
    std::vector<qsizetype> m_linkTextStart;
    QString m_linkText;
};

} // namespace

MarkdownNote readMarkdown(const QByteArray &bytes)
{
    Reader reader;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Asked after the line above, because decode converts only when its result becomes a QString.
    reader.note.notUtf8 = decoder.hasError();
    // Encoded anew so that md4c gets valid UTF-8 even where the input was not. It must outlive
    // md_parse, which passes out pointers into it.
    const QByteArray utf8 = text.toUtf8();
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_STRIKETHROUGH;
    parser.enter_block = &Reader::enterBlock;
    parser.leave_block = &Reader::leaveBlock;
    parser.enter_span = &Reader::enterSpan;
    parser.leave_span = &Reader::leaveSpan;
    parser.text = &Reader::text;
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &reader);
    // Trailing empty paragraphs carry nothing, nor do the blanks between pictures.
    QList<RtfDocument::Paragraph> &paragraphs = reader.note.document.paragraphs;
    if (!reader.note.pictures.isEmpty() && reader.note.document.plainText().trimmed().isEmpty())
        paragraphs.clear();
    // Text followed by a paragraph with just a picture leaves two empty ones at the end, the gap
    // and the picture's own; both go.
    while (!paragraphs.isEmpty() && paragraphs.last().runs.isEmpty())
        paragraphs.removeLast();
    return reader.note;
}
