/*
 * Reads RTF in one pass and hands runs of text and paragraph ends to a sink. parse() splits the
 * input into control sequences, braces and text; the destination on top of the group stack decides
 * whether text is body, font name, colour separator or nothing. Body text gathers in m_text, while
 * the bytes of a multi-byte page wait in m_bytes until something else follows. New text has to
 * pass beforeText() first, which delivers the old run when the format has changed. Problems go
 * into the status that parse() returns, and what was read before them is still delivered.
 */
#include "formats/rtf_parser.h"

#include <algorithm>
#include <array>

namespace {

using Kind = RtfControlWords::Kind;

// Bits of Format::flags. Hidden is among them, but it stops text from being taken and is not
// passed to the sink as formatting.
enum Flag : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, Strike = 8, Hidden = 16 };

// Far beyond any real document; deeper groups share the state of the deepest one kept.
constexpr std::size_t kMaxDepth = 1 << 16;
// The largest font size kept, in half points: 1638 points.
constexpr int kMaxHalfPoints = 3276;
// A longer name counts as unknown without a lookup. The longest listed word, colorschememapping,
// has 18 letters.
constexpr std::size_t kMaxWordLength = 32;

// Bytes that end a stretch of plain text: the three RTF specials and the control codes.
constexpr std::array<bool, 256> makeSpecial()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = true;
    t['\\'] = t['{'] = t['}'] = true;
    return t;
}
constexpr std::array<bool, 256> kSpecial = makeSpecial();

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hex digit in either case, and -1 for other bytes, so that a sign test is enough
// to reject them.
constexpr std::array<signed char, 256> makeHex()
{
    std::array<signed char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    return t;
}
constexpr std::array<signed char, 256> kHex = makeHex();

// The cast keeps bytes from 0x80 on from becoming negative indexes where char is signed.
int hexValue(char c) { return kHex[static_cast<unsigned char>(c)]; }

// A \'hh escape at p (which points at its backslash); its byte, or -1.
int escapedByte(const char *p, const char *end)
{
    // The length is tested first, so that four bytes can be read. For \'e4 the digits 14 and 4
    // give 14 * 16 + 4 = 228.
    if (end - p < 4 || p[0] != '\\' || p[1] != '\'')
        return -1;
    const int high = hexValue(p[2]);
    const int low = hexValue(p[3]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A surrogate without its partner is no character; it becomes U+FFFD.
void repairSurrogates(std::u16string &text)
{
    // Units are replaced in place, so the length stays. In D83D D83D DE00 the first unit becomes
    // U+FFFD and the other two are stepped over as a pair.
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(text[i + 1]))
            ++i;
        else if (isHighSurrogate(c) || isLowSurrogate(c))
            text[i] = u'\uFFFD';
    }
}

void setFlag(std::uint8_t &flags, std::uint8_t flag, bool on)
{
    flags = on ? std::uint8_t(flags | flag) : std::uint8_t(flags & ~flag);
}

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

} // namespace

// The mode settles what a line break inside a paragraph becomes: LF for plain text, U+2028 for
// formatted text.
RtfParser::RtfParser(RtfSink &sink, Mode mode)
    : m_sink(sink), m_mode(mode), m_lineBreak(mode == Mode::PlainText ? u'\n' : u'\u2028')
{
}

RtfParser::~RtfParser() = default;

// Only the group stack is set up here. Fonts, default font and status carry over from an earlier
// call, so each document needs a parser of its own.
RtfReadStatus RtfParser::parse(QByteArrayView rtf)
{
    const char *p = rtf.data();
    const char *end = p + rtf.size();
    // The bottom group stays for the whole parse, so that top() has a group even after stray
    // closing braces.
    m_stack.assign(1, Group{});

    const qsizetype header = rtf.indexOf(QByteArrayView("{\\rtf"));
    // Without a header p stays at the first byte and the whole input is read; with one, what
    // stands before it is left out.
    if (header < 0) {
        m_status.report(ReadReason::RtfNoHeader);
    } else {
        // A byte-order mark or blank lines before the header are harmless; anything else is not.
        QByteArrayView before = rtf.first(header);
        if (before.startsWith("\xEF\xBB\xBF"))
            before = before.sliced(3);
        if (!std::all_of(before.begin(), before.end(), isWhitespace))
            m_status.report(ReadReason::RtfTextBeforeHeader);
        p += header;
    }

    while (p < end) {
        const char c = *p;
        if (c == '\\') {
            p = controlSequence(p + 1, end);
        } else if (c == '{') {
            openGroup();
            ++p;
        } else if (c == '}') {
            closeGroup();
            ++p;
        } else if (!kSpecial[static_cast<unsigned char>(c)] && m_fallbackLeft == 0 && acceptsText()) {
            p = textRun(p, end);
        } else {
            // What is left is text outside the visible body, fallback characters still to be
            // skipped, and control codes.
            const char *q = p;
            while (q < end && !kSpecial[static_cast<unsigned char>(*q)])
                ++q;
            if (q == p) {
                if (c == '\t' && m_fallbackLeft == 0 && acceptsText())
                    appendUnit(u'\t');
                ++p;  // line ends, NUL and other control codes carry nothing
                continue;
            }
            textBytes(p, q);
            p = q;
        }
    }

    if (m_stack.size() > 1 || m_excessDepth > 0)
        m_status.report(ReadReason::RtfOpenGroupAtEnd);
    // A font entry cut off by the end still holds undecoded bytes, and flushRun() may need its
    // name as a face.
    finishFontName();
    flushRun();
    // A last paragraph without \par gets its end here. After a final \par the flag is false, and
    // no empty paragraph is added.
    if (m_paragraphHasText)
        m_sink.paragraphEnd(RtfDocument::Alignment(top().alignment));
    return m_status;
}

// p is just behind the backslash; the result is where reading goes on. A backslash as the last
// byte is dropped.
const char *RtfParser::controlSequence(const char *p, const char *end)
{
    if (p == end)
        return p;
    if (isLetter(*p))
        return controlWord(p, end);

    const char symbol = *p++;
    // The mark of \* concerns only what follows directly, so any other symbol takes it back.
    m_ignorable = m_ignorable && symbol == '*';
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        if (symbol == '\'' && end - p >= 2 && hexValue(p[0]) >= 0 && hexValue(p[1]) >= 0)
            p += 2;
        return p;
    }
    switch (symbol) {
    case '\'':
        // p - 2 is the backslash, so textRun() reads this escape together with the text behind it.
        if (acceptsText() && escapedByte(p - 2, end) >= 0)
            return textRun(p - 2, end);
        // Outside the visible body the byte goes by destination, for instance into a font name.
        // Without two hex digits only the \' itself is passed over.
        if (end - p >= 2 && hexValue(p[0]) >= 0 && hexValue(p[1]) >= 0) {
            const char byte = char(hexValue(p[0]) * 16 + hexValue(p[1]));
            textBytes(&byte, &byte + 1);
            p += 2;
        }
        break;
    case '\\':
    case '{':
    case '}':
        textBytes(p - 1, p);
        break;
    case '~':
        if (acceptsText())
            appendUnit(u'\u00A0');
        break;
    case '_':
        if (acceptsText())
            appendUnit(u'\u2011');
        break;
    case '*':
        m_ignorable = true;
        break;
    case '\n':
    case '\r':
        // A backslash before a line end works as \par. With CR LF the CR ends the paragraph, and
        // the main loop then passes over the LF.
        if (top().destination == Destination::Text)
            endParagraph();
        break;
    case '\t':
        if (acceptsText())
            appendUnit(u'\t');
        break;
    default:
        break;  // \- (optional hyphen), \: and the rest show nothing
    }
    return p;
}

const char *RtfParser::controlWord(const char *p, const char *end)
{
    const char *nameStart = p;
    while (p < end && isLetter(*p))
        ++p;
    const std::string_view name(nameStart, std::size_t(p - nameStart));

    bool hasParam = false;
    bool negative = false;
    long long value = 0;
    // A minus belongs to the word only when a digit follows: in \b-x the word is b and -x is text.
    if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
        negative = true;
        ++p;
    }
    while (p < end && isDigit(*p)) {
        hasParam = true;
        // The digits are all consumed, but the value stops growing at ten of them, at most
        // 9,999,999,999, so it cannot overflow before it is clamped to the range of an int.
        if (value < 1'000'000'000LL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    // One blank ends the word and belongs to it; a second one is text.
    if (p < end && *p == ' ')
        ++p;
    const int param = int(std::clamp(negative ? -value : value, -2'000'000'000LL, 2'000'000'000LL));

    const RtfControlWords::Word *word =
        name.size() <= kMaxWordLength ? RtfControlWords::find(name) : nullptr;
    // This comes before the fallback and \* cases, because the payload has to be jumped over in
    // those too.
    if (word && word->kind == Kind::Binary) {
        // The payload is raw bytes: never look into it for braces or words.
        const long long length = std::max(0, param);
        // The length is compared with the bytes left, since p + length could lie far outside the
        // buffer.
        if (length > end - p) {
            m_status.report(ReadReason::RtfBinaryPastEnd);
            return end;
        }
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
        m_ignorable = false;
        return p + length;
    }
    // A control word counts as one fallback character and is not carried out.
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        m_ignorable = false;
        return p;
    }
    if (m_ignorable) {
        m_ignorable = false;
        if (!word || (word->kind != Kind::UnicodeBranch && word->kind != Kind::ReadableDestination)) {
            top().destination = Destination::Skip;
            return p;
        }
    }
    if (word)
        runWord(*word, hasParam, param);
    return p;
}

void RtfParser::runWord(const RtfControlWords::Word &word, bool hasParam, int param)
{
    Group &g = top();
    // \b and \b1 switch bold on, \b0 switches it off.
    const bool on = !hasParam || param != 0;
    // A font or colour table inside one of these groups must not replace the document's own.
    const bool skipping = g.destination == Destination::Skip || g.destination == Destination::Object
                          || g.destination == Destination::UnicodePair;

    // Cases that return are done. Those that break go on to the second switch, so that a \par
    // which ends an unclosed table still ends its paragraph.
    if (g.destination == Destination::FontTable && m_stack.size() > 1) {
        switch (word.kind) {
        case Kind::Font:
            startFont(hasParam ? param : 0);
            return;
        case Kind::FontCharset:
            // \cpg outranks \fcharset, whichever of the two comes first.
            if (m_fontEntry >= 0 && !m_fonts[m_fontEntry].codePageFixed) {
                m_fonts[m_fontEntry].codePage = RtfCodePage::forCharset(param);
                // A new generation makes currentCodePage() look its page up again.
                ++m_generation;
            }
            return;
        case Kind::FontCodePage:
            if (m_fontEntry >= 0 && RtfCodePage::isSupported(param)) {
                m_fonts[m_fontEntry].codePage = param;
                m_fonts[m_fontEntry].codePageFixed = true;
                ++m_generation;
            }
            return;
        case Kind::Unicode:
            m_fallbackLeft = g.unicodeSkip;
            if (m_fontEntry >= 0 && !m_fonts[m_fontEntry].complete) {
                // The bytes gathered so far stand before this character, so they are decoded
                // first.
                decodeFontName();
                m_fonts[m_fontEntry].name.append(QChar(char16_t(param)));
            }
            return;
        case Kind::Paragraph:
        case Kind::ParagraphDefaults:
        case Kind::Plain:
        case Kind::BodyStart:
            // Body words inside the font table: its closing brace is missing.
            m_status.report(ReadReason::RtfFontTableOpen);
            finishFontName();
            g.destination = Destination::Text;
            break;
        default:
            break;
        }
    }

    switch (word.kind) {
    case Kind::SkipDestination:
        g.destination = Destination::Skip;
        break;
    case Kind::FontTable:
        if (!skipping) {
            g.destination = Destination::FontTable;
            finishFontName();
            m_fontEntry = -1;
        }
        break;
    case Kind::ColorTable:
        if (!skipping) {
            g.destination = Destination::ColorTable;
            m_colors.clear();
            m_colorGiven = false;
            m_red = m_green = m_blue = 0;
        }
        break;
    case Kind::Object:
    case Kind::UnicodePair:
        g.resume = g.destination;  // inside a skipped group, \result and \ud stay skipped
        g.destination = word.kind == Kind::Object ? Destination::Object : Destination::UnicodePair;
        break;
    case Kind::ObjectResult:
        if (g.destination == Destination::Object)
            g.destination = g.resume;
        break;
    case Kind::UnicodeBranch:
        if (g.destination == Destination::UnicodePair)
            g.destination = g.resume;
        break;
    case Kind::Paragraph:
        if (g.destination == Destination::Text)
            endParagraph();
        break;
    case Kind::SoftParagraph:
        if (g.destination == Destination::Text && (m_paragraphHasText || m_cellPending))
            endParagraph();
        break;
    case Kind::Row:
        if (g.destination == Destination::Text) {
            m_cellPending = false;
            endParagraph();
        }
        break;
    case Kind::Cell:
        // An empty cell keeps its place: a\cell\cell b\cell\row gives a, two tabs and b, and \row
        // drops the tab still waiting.
        if (acceptsText()) {
            // A cell's tab waits for the next cell's text, so that a row ends without one.
            if (m_cellPending) {
                // This is cleared before the call, or beforeText() inside appendUnit() would write
                // a second tab.
                m_cellPending = false;
                appendUnit(u'\t');
            }
            m_cellPending = true;
        }
        break;
    case Kind::Line:
        // appendUnit() replaces U+2028 by the line break of the mode.
        if (acceptsText())
            appendUnit(u'\u2028');
        break;
    case Kind::Tab:
        if (acceptsText())
            appendUnit(u'\t');
        break;
    case Kind::Character:
        if (acceptsText())
            appendUnit(char16_t(word.arg));
        break;
    case Kind::Unicode:
        unicodeUnit(param);
        break;
    case Kind::UnicodeSkip:
        g.unicodeSkip = std::uint8_t(std::clamp(param, 0, 255));
        break;
    case Kind::Bold:
        setFlag(g.format.flags, Bold, on);
        m_formatDirty = true;
        break;
    case Kind::Italic:
        setFlag(g.format.flags, Italic, on);
        m_formatDirty = true;
        break;
    case Kind::Underline:
        setFlag(g.format.flags, Underline, on);
        m_formatDirty = true;
        break;
    case Kind::UnderlineNone:
        setFlag(g.format.flags, Underline, false);
        m_formatDirty = true;
        break;
    case Kind::Strike:
        setFlag(g.format.flags, Strike, on);
        m_formatDirty = true;
        break;
    case Kind::Hidden:
        setFlag(g.format.flags, Hidden, on);
        // The format is not marked dirty: \v decides whether text is taken, not how it looks.
        break;
    case Kind::FontSize:
        // Without a positive number the size is 24 half points, which is 12 points. The upper
        // limit also keeps the value within a short.
        g.format.halfPoints = short(hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24);
        m_formatDirty = true;
        break;
    case Kind::Font:
        g.format.font = hasParam ? param : 0;
        m_formatDirty = true;
        break;
    case Kind::Color:
        g.format.color = param;
        m_formatDirty = true;
        break;
    case Kind::Plain:
        g.format = Format{};
        g.format.font = m_defaultFont;
        m_formatDirty = true;
        break;
    case Kind::ParagraphDefaults:
        g.alignment = std::uint8_t(RtfDocument::Alignment::Left);
        break;
    case Kind::Align:
        g.alignment = std::uint8_t(word.arg);
        break;
    case Kind::Charset:
        m_ansiCodePage = word.arg;
        ++m_generation;
        break;
    case Kind::AnsiCodePage:
        // An unsupported number leaves the page chosen so far in force.
        if (RtfCodePage::isSupported(param)) {
            m_ansiCodePage = param;
            ++m_generation;
        }
        break;
    case Kind::DefaultFont:
        m_defaultFont = param;
        g.format.font = param;
        m_formatDirty = true;
        break;
    case Kind::Red:
        m_red = std::clamp(param, 0, 255);
        m_colorGiven = true;
        break;
    case Kind::Green:
        m_green = std::clamp(param, 0, 255);
        m_colorGiven = true;
        break;
    case Kind::Blue:
        m_blue = std::clamp(param, 0, 255);
        m_colorGiven = true;
        break;
    case Kind::FontFamily:
        // A font definition in the body: some writers lose track of the font table.
        if (g.destination == Destination::Text && m_stack.size() > 1) {
            m_status.report(ReadReason::RtfFontOutsideTable);
            // Text read so far is delivered before the group turns into a font entry.
            flushRun();
            g.destination = Destination::FontTable;
            // The number was already read as an ordinary \f, so {\f3\fswiss Name;} in the body
            // defines font 3.
            startFont(g.format.font);
        }
        break;
    case Kind::FontCharset:
    case Kind::FontCodePage:
    case Kind::BodyStart:
    case Kind::Binary:
    case Kind::ReadableDestination:
        break;
    }
}

// Callers have to ask this before appendUnit() or textRun(), neither of which tests it.
bool RtfParser::acceptsText() const
{
    const Group &g = m_stack.back();
    return g.destination == Destination::Text && !(g.format.flags & Hidden);
}

void RtfParser::textBytes(const char *p, const char *end)
{
    if (m_fallbackLeft > 0) {
        // In plain text each byte is one fallback character: with 2 left, abc loses ab and c is
        // read on.
        const std::ptrdiff_t skip = std::min<std::ptrdiff_t>(m_fallbackLeft, end - p);
        m_fallbackLeft -= int(skip);
        p += skip;
        if (p == end)
            return;
    }
    m_ignorable = false;
    switch (top().destination) {
    case Destination::Text:
        break;
    case Destination::FontTable:
        fontTableBytes(p, end);
        return;
    case Destination::ColorTable:
        colorTableBytes(p, end);
        return;
    default:
        return;
    }
    if (top().format.flags & Hidden)
        return;
    appendBytes(startText(), p, end);
}

// The bulk of a note: plain bytes and \'hh escapes in the text, with nothing between them that
// could change the state. Taken in one go; p holds at least one of them.
const char *RtfParser::textRun(const char *p, const char *end)
{
    RtfCodePage *cp = startText();
    const bool multiByte = cp->isMultiByte();
    if (!multiByte)
        return singleByteTextRun(cp, p, end);
    for (;;) {
        const char *q = p;
        while (q < end && !kSpecial[static_cast<unsigned char>(*q)])
            ++q;
        if (q > p) {
            appendBytes(cp, p, q);
            p = q;
        }
        const int byte = escapedByte(p, end);
        if (byte < 0)
            return p;
        p += 4;
        // A character may be split between an escape and a raw byte, so both gather in m_bytes and
        // are decoded together later.
        m_bytes.push_back(char(byte));
    }
}

// The same for a single-byte page, where each byte or escape is one table lookup. The characters
// go to a local buffer first: growing the run's string a character at a time costs more than the
// lookup itself. A byte that gives no character is written too and taken out afterwards, so that
// where a character goes never waits for the lookup of the one before.
const char *RtfParser::singleByteTextRun(const RtfCodePage *cp, const char *p, const char *end)
{
    constexpr std::ptrdiff_t kChunk = 1024;
    char16_t buffer[kChunk];
    for (;;) {
        // Every byte or escape begun before stop gives at most one character.
        const char *stop = p + std::min(kChunk, end - p);
        char16_t *out = buffer;
        bool none = false;
        while (p < stop) {
            const auto b = static_cast<unsigned char>(*p);
            int byte = b;
            if (kSpecial[b]) {
                // An escape may begin before stop and finish behind it, so it is checked against
                // end.
                byte = b == '\\' ? escapedByte(p, end) : -1;
                if (byte < 0)
                    break;
                // Three bytes here and one below make up the four of an escape.
                p += 3;
            }
            ++p;
            const char16_t c = cp->character(static_cast<unsigned char>(byte));
            none = none || c == 0;
            *out++ = c;
        }
        if (none)
            out = std::remove(buffer, out, u'\0');
        m_text.append(buffer, std::size_t(out - buffer));
        // Stopping short of stop means a byte that is not text, which the caller handles.
        // Otherwise the chunk is used up and the next one follows.
        if (p < stop || p == end)
            return p;
    }
}

// Byte text is about to come: the code page it is in.
RtfCodePage *RtfParser::startText()
{
    m_ignorable = false;
    beforeText();
    RtfCodePage *cp = currentCodePage();
    // Bytes waiting for another page are decoded now, or they would be read in the wrong page or
    // land behind the new text. A single-byte page leaves none waiting, so any there belong to
    // another.
    if (cp->isMultiByte() ? m_bytesPage != cp : m_bytesPage != nullptr)
        flushBytes();
    if (cp->isMultiByte())
        m_bytesPage = cp;
    return cp;
}

void RtfParser::appendBytes(RtfCodePage *cp, const char *p, const char *end)
{
    if (cp->isMultiByte()) {
        m_bytes.append(p, std::size_t(end - p));
        return;
    }
    // Written in place: the text grows by at most one character a byte.
    const std::size_t size = m_text.size();
    m_text.resize(size + std::size_t(end - p));
    char16_t *out = m_text.data() + size;
    for (; p < end; ++p) {
        *out = cp->character(static_cast<unsigned char>(*p));
        // For a control code out stays where it is, and the next character overwrites the 0.
        out += *out != 0;
    }
    m_text.resize(std::size_t(out - m_text.data()));
}


void RtfParser::fontTableBytes(const char *p, const char *end)
{
    if (m_fontEntry < 0)
        return;
    Font &font = m_fonts[m_fontEntry];
    // Whatever follows the ';' of an entry is dropped.
    for (; p < end && !font.complete; ++p) {
        if (*p == ';') {
            finishFontName();
            font.complete = true;
        } else {
            font.nameBytes.push_back(*p);
        }
    }
}

void RtfParser::startFont(int index)
{
    // The previous entry is finished while m_fontEntry still names it. A number defined twice then
    // starts afresh.
    finishFontName();
    m_fontEntry = index;
    m_fonts[index] = Font{};
    ++m_generation;
}

void RtfParser::decodeFontName()
{
    if (m_fontEntry < 0)
        return;
    Font &font = m_fonts[m_fontEntry];
    if (font.nameBytes.empty())
        return;
    std::u16string decoded;
    // A code page of 0 means that the font names none, and the document's page applies.
    page(font.codePage ? font.codePage : m_ansiCodePage)->decode(font.nameBytes, decoded);
    font.name.append(QStringView(decoded.data(), qsizetype(decoded.size())));
    font.nameBytes.clear();
}

void RtfParser::finishFontName()
{
    if (m_fontEntry < 0)
        return;
    decodeFontName();
    Font &font = m_fonts[m_fontEntry];
    // This can run several times for one entry, which does no harm: cleaning a clean name changes
    // nothing.
    font.name = RtfCharFormat::cleanFace(font.name);
}

void RtfParser::colorTableBytes(const char *p, const char *end)
{
    for (; p < end; ++p) {
        // The colour parts arrive as control words, and only the ';' stores them. The table
        // ;\red255\green0\blue0; has the automatic colour at index 0 and red at index 1.
        if (*p != ';')
            continue;
        m_colors.append(m_colorGiven ? RtfColor(m_red, m_green, m_blue) : RtfColor());
        m_colorGiven = false;
        m_red = m_green = m_blue = 0;
    }
}

void RtfParser::unicodeUnit(int value)
{
    m_fallbackLeft = top().unicodeSkip;
    // Codes above 32767 can be written as negative numbers: -3913 & 0xFFFF is 61623, or U+F0B7.
    if (acceptsText())
        appendUnit(char16_t(value & 0xFFFF));
}

void RtfParser::appendUnit(char16_t unit)
{
    // Other control codes leave before beforeText(), so that they do not count as text of the
    // paragraph.
    if (unit == u'\u2028' || unit == u'\u2029')
        unit = m_lineBreak;
    else if (unit < 0x20 && unit != u'\t')
        return;
    beforeText();
    // Bytes still waiting came before this unit, so they go into m_text first.
    flushBytes();
    m_text.push_back(unit);
    m_textHasSurrogates = m_textHasSurrogates || (unit >= 0xD800 && unit <= 0xDFFF);
}

void RtfParser::beforeText()
{
    // Formats are compared only when text arrives, so changes that cancel out with no text between
    // them do not split a run.
    if (m_formatDirty) {
        m_formatDirty = false;
        // The plain path cuts its text at the same places, so that both read the same text.
        if (!(top().format == m_runFormat)) {
            // flushRun() resolves m_runFormat, so the new format is stored only after it.
            flushRun();
            m_runFormat = top().format;
        }
    }
    m_paragraphHasText = true;
    if (m_cellPending) {
        m_cellPending = false;
        flushBytes();
        m_text.push_back(u'\t');
    }
}

void RtfParser::flushBytes()
{
    if (!m_bytesPage)
        return;
    m_bytesPage->decode(m_bytes, m_text);
    m_bytes.clear();
    m_bytesPage = nullptr;
}

void RtfParser::flushRun()
{
    flushBytes();
    if (m_text.empty())
        return;
    if (m_textHasSurrogates) {
        repairSurrogates(m_text);
        m_textHasSurrogates = false;
    }
    if (m_mode == Mode::Formatted)
        m_sink.text(m_text, resolve(m_runFormat));
    else
        m_sink.text(m_text, RtfCharFormat{});
    m_text.clear();
}

void RtfParser::endParagraph()
{
    m_cellPending = false;
    flushRun();
    // The alignment is the one in force where the paragraph ends, not where its text began.
    m_sink.paragraphEnd(RtfDocument::Alignment(top().alignment));
    m_paragraphHasText = false;
}

void RtfParser::openGroup()
{
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_stack.size() >= kMaxDepth) {
        // Groups beyond the limit are only counted, so that each closing brace still matches its
        // own opening one.
        ++m_excessDepth;
        return;
    }
    // The new group starts as a copy of the outer one, and its changes vanish when it is popped.
    m_stack.push_back(m_stack.back());
}

void RtfParser::closeGroup()
{
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_excessDepth > 0) {
        --m_excessDepth;
        return;
    }
    if (m_stack.size() == 1)
        return;  // a closing brace too many: nothing is open, nothing to undo
    const Destination leaving = top().destination;
    m_stack.pop_back();
    // A font entry ends with its group, and with the font table, whatever became of it.
    if (leaving == Destination::FontTable || (m_fontEntry >= 0 && top().destination != Destination::FontTable)) {
        finishFontName();
        m_fontEntry = -1;
    }
    // The outer group's format is back in force and may differ from that of the current run.
    m_formatDirty = true;
}

RtfCodePage *RtfParser::currentCodePage()
{
    const int font = top().format.font;
    // The font number alone is not enough, since \fcharset, \cpg or \ansicpg can change the page
    // behind it.
    if (m_page && font == m_pageFont && m_generation == m_pageGeneration)
        return m_page;
    const auto it = m_fonts.find(font);
    const int codePage = it != m_fonts.end() && it->second.codePage ? it->second.codePage : m_ansiCodePage;
    m_page = page(codePage);
    m_pageFont = font;
    m_pageGeneration = m_generation;
    return m_page;
}

RtfCodePage *RtfParser::page(int codePage)
{
    // The number asked for is the key, so one that fell back to 1252 is found again too.
    for (auto &[number, page] : m_pages) {
        if (number == codePage)
            return page.get();
    }
    // Pages are held by pointer, because m_page and m_bytesPage point at them and have to survive
    // the growth of m_pages.
    m_pages.emplace_back(codePage, std::make_unique<RtfCodePage>(codePage));
    return m_pages.back().second.get();
}

RtfCharFormat RtfParser::resolve(const Format &format) const
{
    RtfCharFormat f;
    const auto font = m_fonts.find(format.font);
    if (font != m_fonts.end()) {
        // Only the entry being read can hold a name not yet cleaned.
        f.face = format.font == m_fontEntry ? RtfCharFormat::cleanFace(font->second.name) : font->second.name;
    }
    // 25 half points give 12.5.
    f.pointSize = format.halfPoints / 2.0;
    f.bold = format.flags & Bold;
    f.italic = format.flags & Italic;
    f.underline = format.flags & Underline;
    f.strikeOut = format.flags & Strike;
    // An index outside the colour table leaves the automatic colour.
    if (format.color >= 0 && format.color < m_colors.size())
        f.color = m_colors.at(format.color);
    return f;
}
