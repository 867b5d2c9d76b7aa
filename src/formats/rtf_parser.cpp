#include "formats/rtf_parser.h"

#include "formats/rtf_hyperlink.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Bytes that a run of text cannot take as a character of the page: the three RTF specials.
constexpr std::array<bool, 256> makeRunBreak()
{
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = true;
    return t;
}
constexpr std::array<bool, 256> kRunBreak = makeRunBreak();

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

int hexValue(char c) { return kHex[static_cast<unsigned char>(c)]; }

#if defined(__SSE2__)
// Four escapes at p, \'hh\'hh\'hh\'hh, as the four bytes they stand for, first in the lowest
// place; -1 when the sixteen bytes are anything else. A note written as RichEdit writes it is
// mostly escapes, a word's letters one after another, and this takes four in the steps of one.
std::int64_t fourEscapes(const char *p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i marks = _mm_setr_epi8('\\', '\'', 0, 0, '\\', '\'', 0, 0, '\\', '\'', 0, 0, '\\', '\'', 0, 0);
    const int marked = _mm_movemask_epi8(_mm_cmpeq_epi8(v, marks)) & 0x3333;
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    const int hex = _mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) & 0xCCCC;
    if ((marked | hex) != 0xFFFF)
        return -1;
    // Each escape's digits as the two high bytes of its 32 bits: the byte is high * 16 + low.
    const __m128i value = _mm_or_si128(_mm_and_si128(isDigit, digit),
                                       _mm_andnot_si128(isDigit, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    const __m128i digits = _mm_srli_epi32(value, 16);
    const __m128i high = _mm_slli_epi32(_mm_and_si128(digits, _mm_set1_epi32(0xF)), 4);
    const __m128i low = _mm_and_si128(_mm_srli_epi32(digits, 8), _mm_set1_epi32(0xF));
    const __m128i bytes = _mm_or_si128(high, low);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
    return std::uint32_t(_mm_cvtsi128_si32(packed));
}
#endif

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

// What appendUnit leaves out: control codes other than the tab.
bool isDroppedUnit(char16_t c) { return c < 0x20 && c != u'\t'; }

// A unit that stands for itself in the text: no control code, line separator or surrogate.
bool isPlainUnit(unsigned u)
{
    return (u >= 0x20 && u < 0xD800 && u - 0x2028 > 1) || (u >= 0xE000 && u <= 0xFFFF);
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

// A control word's numeric parameter and the space that may end it; returns what follows.
[[gnu::always_inline]] inline const char *readParameter(const char *p, const char *end, bool &hasParam, int &param)
{
    bool negative = false;
    long long value = 0;
    if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
        negative = true;
        ++p;
    }
    while (p < end && isDigit(*p)) {
        hasParam = true;
        if (value < 1'000'000'000LL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (p < end && *p == ' ')
        ++p;
    param = int(std::clamp(negative ? -value : value, -2'000'000'000LL, 2'000'000'000LL));
    return p;
}

} // namespace

// The mode settles what a line break inside a paragraph becomes: LF for plain text, U+2028 for
// formatted text.
RtfParser::RtfParser(RtfSink &sink, Mode mode)
    : m_sink(sink), m_mode(mode), m_lineBreak(mode == Mode::PlainText ? u'\n' : u'\u2028')
{
}

RtfParser::~RtfParser() = default;

RtfReadStatus RtfParser::parse(QByteArrayView rtf)
{
    const char *p = rtf.data();
    const char *end = p + rtf.size();
    m_begin = p;
    m_end = end;
    m_stack.assign(1, Group{});
    // The editor holds no table in a table: a file with nested ones reads all its rows as lines
    // of text, as the plain path does, so that their text stays in its order.
    m_flatTables = formatted() && (rtf.indexOf(QByteArrayView("\\nestcell")) >= 0 || rtf.indexOf(QByteArrayView("\\nestrow")) >= 0);
    if (m_flatTables)
        m_keptTable = KeptTable{};

    const qsizetype header = rtf.indexOf(QByteArrayView("{\\rtf"));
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
            m_at = p;
            openGroup();
            ++p;
        } else if (c == '}') {
            m_at = p;
            closeGroup();
            ++p;
        } else if (!kSpecial[static_cast<unsigned char>(c)] && m_fallbackLeft == 0 && acceptsText()) {
            p = textRun(p, end);
        } else {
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
    finishFontName();
    finishKept();
    flushRun();
    if (m_paragraphHasText) {
        handLayout();
        m_sink.paragraphEnd(RtfDocument::Alignment(top().layout.alignment));
    } else if (m_paragraphHasObjects) {
        m_sink.openParagraphEnd(RtfDocument::Alignment(top().layout.alignment));
    }
    closeKeptTable();
    // What a damaged file holds could read otherwise where it is written again; and tables are
    // read as lines of text again only where a nested one is written with them.
    const auto nested = [](const KeptTable &t) {
        return t.state.rtf.contains("\\nestcell") || t.state.rtf.contains("\\nestrow");
    };
    if (m_keptTablesSpoiled || m_status.damaged || std::none_of(m_keptTables.begin(), m_keptTables.end(), nested))
        m_tables = m_tables || !m_keptTables.empty();
    else
        for (KeptTable &t : m_keptTables)
            m_sink.keptTable(std::move(t.state), t.first, t.last);
    if (formatted()) {
        RtfDocument::Head head;
        head.codePage = m_ansiCodePage;
        head.defaultFont = m_defaultFont;
        for (const auto &[index, font] : m_fonts)
            head.fonts.append({index, font.name, font.charset});
        head.colors = m_colors;
        head.tables = m_tables;
        m_sink.head(std::move(head));
    }
    return m_status;
}

const char *RtfParser::controlSequence(const char *p, const char *end)
{
    if (p == end)
        return p;
    if (isLetter(*p))
        return controlWord(p, end);

    const char symbol = *p++;
    m_ignorable = m_ignorable && symbol == '*';
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        if (symbol == '\'' && end - p >= 2 && hexValue(p[0]) >= 0 && hexValue(p[1]) >= 0)
            p += 2;
        return p;
    }
    switch (symbol) {
    case '\'':
        if (acceptsText() && escapedByte(p - 2, end) >= 0)
            return textRun(p - 2, end);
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
        m_wordEnd = p;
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
    int param = 0;
    p = readParameter(p, end, hasParam, param);

    const RtfControlWords::Word *word =
        name.size() <= kMaxWordLength ? RtfControlWords::find(name) : nullptr;
    if (word && word->kind == Kind::Binary) {
        // The payload is raw bytes: never look into it for braces or words.
        const long long length = std::max(0, param);
        if (length > end - p) {
            damage(ReadReason::RtfBinaryPastEnd);
            return end;
        }
        if (m_capture && m_capture->picture && m_capture->pictureGroup == m_stack.size() - 1
            && top().destination == Destination::Picture) {
            RtfPicture &picture = *m_capture->picture;
            picture.binary = true;
            picture.dataBegin = p - m_capture->start;
            picture.dataEnd = picture.dataBegin + qsizetype(length);
        }
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
        m_ignorable = false;
        return p + length;
    }
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        m_ignorable = false;
        return p;
    }
    m_wordStart = nameStart - 1;
    m_wordEnd = p;
    if (m_ignorable) {
        m_ignorable = false;
        const bool destination = word
                                 && (word->kind == Kind::UnicodeBranch || word->kind == Kind::ReadableDestination
                                     || word->kind == Kind::SkipDestination || word->kind == Kind::FieldInstruction
                                     || word->kind == Kind::Picture || word->kind == Kind::PictureAlternative);
        if (!destination) {
            const bool keep = mayCapture();
            top().destination = Destination::Skip;
            if (keep)
                startCapture(false);
            return p;
        }
    }
    if (!word)
        return p;
    runWord(*word, hasParam, param);
    // The characters that follow, and their fallbacks, are taken in one run.
    if (word->kind == Kind::Unicode && acceptsText() && !isDroppedUnit(char16_t(param & 0xFFFF))
        && !currentCodePage()->isMultiByte())
        return singleByteTextRun(startText(), p, end);
    return p;
}

void RtfParser::runWord(const RtfControlWords::Word &word, bool hasParam, int param)
{
    Group &g = top();
    const bool on = !hasParam || param != 0;
    const bool skipping = g.destination == Destination::Skip || g.destination == Destination::Object
                          || g.destination == Destination::UnicodePair || g.destination == Destination::Picture
                          || g.destination == Destination::Instruction;

    if (g.openEnvelope >= 0 && !m_envelopes[std::size_t(g.openEnvelope)].abandoned) {
        // Before its result an envelope keeps its bytes as they are; a word that would act on the
        // text or the tables there makes it part of the text.
        switch (word.kind) {
        case Kind::Paragraph:
        case Kind::SoftParagraph:
        case Kind::Row:
        case Kind::Cell:
        case Kind::Field:
            if (g.destination == Destination::Text)
                abandonEnvelope();
            break;
        case Kind::FontTable:
        case Kind::ColorTable:
        case Kind::FontFamily:
            if (!skipping)
                abandonEnvelope();
            break;
        case Kind::Align:  // a paragraph's format belongs to the paragraph, not to the kept start
        case Kind::ParagraphDefaults:
        case Kind::ParagraphValue:
        case Kind::TabKind:
            abandonEnvelope();
            break;
        case Kind::Hidden:  // hidden text would show where the start is written again
            if (!skipping && on)
                abandonEnvelope();
            break;
        default:
            break;
        }
    }

    if (g.destination == Destination::FontTable && m_stack.size() > 1) {
        switch (word.kind) {
        case Kind::Font:
            startFont(hasParam ? param : 0);
            return;
        case Kind::FontCharset:
            if (m_fontEntry >= 0)
                m_fonts[m_fontEntry].charset = param;
            if (m_fontEntry >= 0 && !m_fonts[m_fontEntry].codePageFixed) {
                m_fonts[m_fontEntry].codePage = RtfCodePage::forCharset(param);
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
                decodeFontName();
                m_fonts[m_fontEntry].name.append(QChar(char16_t(param)));
            }
            return;
        case Kind::Paragraph:
        case Kind::ParagraphDefaults:
        case Kind::Plain:
        case Kind::BodyStart:
            // Body words inside the font table: its closing brace is missing.
            damage(ReadReason::RtfFontTableOpen);
            finishFontName();
            g.destination = Destination::Text;
            break;
        default:
            break;
        }
    }

    switch (word.kind) {
    case Kind::SkipDestination:
    case Kind::PictureAlternative: {
        const bool keep = mayCapture();
        g.destination = Destination::Skip;
        if (keep)
            startCapture(word.kind == Kind::PictureAlternative);
        break;
    }
    case Kind::FieldInstruction: {
        const bool keep = mayCapture();
        const bool instruction = g.openEnvelope >= 0 && !m_envelopes[std::size_t(g.openEnvelope)].abandoned
                                 && !m_envelopes[std::size_t(g.openEnvelope)].inResult;
        g.destination = instruction ? Destination::Instruction : Destination::Skip;
        if (keep && !instruction)
            startCapture(false);
        break;
    }
    case Kind::Picture:
        if (m_capture && !m_capture->picture) {
            g.destination = Destination::Picture;
            m_capture->picture = RtfPicture{};
            m_capture->pictureGroup = m_stack.size() - 1;
            m_capture->header = false;  // a picture is in the text wherever it stands
        } else if (mayCapture()) {
            g.destination = Destination::Picture;
            startCapture(false);
            m_capture->picture = RtfPicture{};
            m_capture->pictureGroup = m_stack.size() - 1;
            m_capture->header = false;
        } else {
            g.destination = Destination::Skip;
        }
        break;
    case Kind::PictureType:
    case Kind::PictureValue:
        if (g.destination == Destination::Picture)
            pictureWord(word, param);
        break;
    case Kind::Field:
        if (g.destination == Destination::Text) {
            m_bodyStarted = true;
            if (g.openEnvelope < 0 && g.outputsAtStart == m_outputs && mayStartEnvelope() && !(g.format.flags & Hidden))
                startEnvelope();
        }
        break;
    case Kind::ParagraphValue:
        if (word.arg == RtfControlWords::ParInTable || (word.arg == RtfControlWords::ParDepth && param > 0))
            startKeptTable();
        layoutWord(g, word.arg, hasParam ? param : 0);
        break;
    case Kind::TabKind:
        g.layout.nextTabKind = std::uint8_t(word.arg);
        break;
    case Kind::Vertical:
        g.format.vertical = std::uint8_t(word.arg);
        m_formatDirty = true;
        break;
    case Kind::Background:
        g.format.background = hasParam ? param : 0;
        m_formatDirty = true;
        break;
    case Kind::TextEnvelope:
        // A list's number or bullet: its text stays text, written back in its group.
        if (g.destination == Destination::Text && g.openEnvelope < 0 && g.outputsAtStart == m_outputs
            && mayStartEnvelope() && !(g.format.flags & Hidden)) {
            startEnvelope();
            startResult();
        }
        break;
    case Kind::FieldResult:
        if (g.destination == Destination::Text && g.openEnvelope >= 0 && !m_envelopes[std::size_t(g.openEnvelope)].abandoned)
            startResult();
        break;
    case Kind::FontTable:
        if (!skipping) {
            spoilKeptTables();
            g.destination = Destination::FontTable;
            readingTable();
            finishFontName();
            m_fontEntry = -1;
        }
        break;
    case Kind::ColorTable:
        if (!skipping) {
            spoilKeptTables();
            g.destination = Destination::ColorTable;
            readingTable();
            m_colors.clear();
            m_colorGiven = false;
            m_red = m_green = m_blue = 0;
        }
        break;
    case Kind::Object:
    case Kind::UnicodePair:
        if (word.kind == Kind::Object && g.destination == Destination::Text && g.openEnvelope < 0
            && g.outputsAtStart == m_outputs && mayStartEnvelope() && !(g.format.flags & Hidden))
            startEnvelope();
        g.resume = g.destination;  // inside a skipped group, \result and \ud stay skipped
        g.destination = word.kind == Kind::Object ? Destination::Object : Destination::UnicodePair;
        break;
    case Kind::ObjectResult:
        if (g.destination == Destination::Object) {
            g.destination = g.resume;
            if (g.openEnvelope >= 0 && !m_envelopes[std::size_t(g.openEnvelope)].abandoned
                && g.destination == Destination::Text)
                startResult();
        }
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
        // A cell's end waits for what follows it, in the formatted reading as in the plain one.
        if (g.destination == Destination::Text && (m_paragraphHasText || m_cellPending || m_cellLast))
            endParagraph();
        break;
    case Kind::Row:
        if (g.destination == Destination::Text && formatted() && !m_flatTables) {
            endRow();
        } else if (g.destination == Destination::Text) {
            if (m_flatTables)
                m_rowEnding = word.arg == 0 ? 1 : 2;
            m_cellPending = false;
            endParagraph();
        }
        break;
    case Kind::Cell:
        if (acceptsText() && formatted() && !m_flatTables) {
            endCell();
        } else if (acceptsText()) {
            output();  // its tab is text to come
            m_tabUnconfirmed = 0;  // a cell's end is something after the tab before it
            // A cell's tab waits for the next cell's text, so that a row ends without one.
            if (m_cellPending) {
                m_cellPending = false;
                appendUnit(u'\t');
            }
            m_cellPending = true;
        }
        break;
    case Kind::Line:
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
        // A group of hidden text is kept as the file had it, if nothing of it reaches the text.
        if (on && !(g.format.flags & Hidden) && !m_hiddenGroup && !m_capture && g.destination == Destination::Text
            && g.openEnvelope < 0 && g.outputsAtStart == m_outputs && mayStartEnvelope() && m_excessDepth == 0)
            m_hiddenGroup = m_stack.size() - 1;
        setFlag(g.format.flags, Hidden, on);
        break;
    case Kind::FontSize:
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
        g.format = Format{.envelope = g.format.envelope};  // \plain resets the format, not where the text stands
        g.format.font = m_defaultFont;
        m_formatDirty = true;
        break;
    case Kind::ParagraphDefaults:
        m_bodyStarted = true;
        g.layout = Layout{};
        break;
    case Kind::Align:
        g.layout.alignment = std::uint8_t(word.arg);
        break;
    case Kind::Charset:
        spoilKeptTables();
        m_ansiCodePage = word.arg;
        ++m_generation;
        break;
    case Kind::AnsiCodePage:
        spoilKeptTables();
        if (RtfCodePage::isSupported(param)) {
            m_ansiCodePage = param;
            ++m_generation;
        }
        break;
    case Kind::DefaultFont:
        spoilKeptTables();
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
            spoilKeptTables();
            damage(ReadReason::RtfFontOutsideTable);
            flushRun();
            g.destination = Destination::FontTable;
            startFont(g.format.font);
        }
        break;
    case Kind::BodyStart:
        m_bodyStarted = true;
        break;
    // A row is defined in the text, not in a group kept or skipped, and no group around its
    // definition is kept whole: it would define it again where it is written.
    case Kind::RowDefaults:
        if (g.destination == Destination::Text)
            readingTable();
        startKeptTable();
        if (formatted() && !m_flatTables && g.destination == Destination::Text) {
            m_row = {};
            m_nextCell = {};
            m_cellSide = -1;
        }
        break;
    case Kind::RowValue:
        if (g.destination == Destination::Text)
            readingTable();
        if (formatted() && !m_flatTables && g.destination == Destination::Text)
            rowWord(word.arg, hasParam ? param : 0);
        break;
    case Kind::FontCharset:
    case Kind::FontCodePage:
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
    // A picture's data is where its digits are, whatever \uc said outside the group.
    if (top().destination == Destination::Picture) {
        if (m_capture && m_capture->picture && m_capture->pictureGroup == m_stack.size() - 1 && p >= m_begin
            && end <= m_end && !m_capture->picture->binary) {
            RtfPicture &picture = *m_capture->picture;
            if (picture.dataEnd == 0)
                picture.dataBegin = p - m_capture->start;
            picture.dataEnd = end - m_capture->start;
        }
        return;
    }
    if (m_fallbackLeft > 0) {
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
    case Destination::Instruction: {
        if (top().openEnvelope < 0)
            return;
        // Targets are ASCII as writers put them (other characters as \uN); bytes are taken as
        // Latin-1, which reads the same wherever the start is written again.
        m_envelopes[std::size_t(top().openEnvelope)].instruction.append(
            QLatin1StringView(p, qsizetype(end - p)));
        return;
    }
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

// The same for a single-byte page, where each byte or escape is one table lookup, and for the
// characters written as \uN with their fallbacks, as most writers put everything outside ASCII.
// The characters go to a local buffer first: growing the run's string a character at a time costs
// more than the lookup itself. A byte that gives no character is written too and taken out
// afterwards, so that where a character goes never waits for the lookup of the one before.
// Control codes are taken too: the page gives them no character, and a tab is a tab.
// The run may start inside a fallback, after the \uN that ends the control word before it.
const char *RtfParser::singleByteTextRun(const RtfCodePage *cp, const char *p, const char *end)
{
    constexpr std::ptrdiff_t kChunk = 1024;
    char16_t buffer[kChunk + 4];  // four escapes may start before the chunk's end
    const int skip = top().unicodeSkip;
    int fallback = m_fallbackLeft;
    bool surrogates = false;
    for (;;) {
        if (fallback > 0) {
            p = skipFallback(p, end, fallback);
            if (fallback > 0)
                break;
        }
        // Every token begun before stop gives at most one character and takes at least a byte.
        const char *const stop = p + std::min(kChunk, end - p);
        char16_t *out = buffer;
        bool none = false;
        // Up to here an escape can be read without a look at the end.
        const char *const ahead = end - p >= 4 ? std::min(stop, end - 3) : p;
        const char *const wide = end - p >= 16 ? std::min(stop, end - 15) : p;  // and four
        // Four escapes are looked for where a word starts, and no more in a word once fewer stand.
        bool four = true;
        while (p < stop) {
            if (p < ahead && p[0] == '\\' && p[1] == '\'') {
#if defined(__SSE2__)
                if (four && p < wide) {
                    if (const std::int64_t bytes = fourEscapes(p); bytes >= 0) {
                        for (int i = 0; i < 4; ++i) {
                            const char16_t c = cp->character(static_cast<unsigned char>(bytes >> (8 * i)));
                            none = none || c == 0;
                            *out++ = c;
                        }
                        p += 16;
                        continue;
                    }
                    four = false;
                }
#endif
                const int high = hexValue(p[2]);
                const int low = hexValue(p[3]);
                if ((high | low) >= 0) {
                    const char16_t c = cp->character(static_cast<unsigned char>(high * 16 + low));
                    none = none || c == 0;
                    *out++ = c;
                    p += 4;
                    continue;
                }
            }
            const auto b = static_cast<unsigned char>(*p);
            if (!kRunBreak[b]) {
                const char16_t c = cp->character(b);
                none = none || c == 0;
                *out++ = c;
                ++p;
                four = true;
                continue;
            }
            // Only an escape near the end, a \uN or an escaped special goes on; most often a
            // word or a group ends the run.
            if (b != '\\' || end - p < 2)
                break;
            const char symbol = p[1];
            if (symbol == '\'') {
                const int byte = escapedByte(p, end);
                if (byte < 0)
                    break;
                const char16_t c = cp->character(static_cast<unsigned char>(byte));
                none = none || c == 0;
                *out++ = c;
                p += 4;
                continue;
            }
            if (symbol == 'u') {
                // The common form, taken here in few steps: a character of up to five digits
                // that needs no second look, and one escape for it.
                const char *q = p + 2;
                unsigned value = 0;
                const char *const last = q + std::min<std::ptrdiff_t>(5, end - q);
                for (; q < last && isDigit(*q); ++q)
                    value = value * 10 + unsigned(*q - '0');
                if (q > p + 2 && (q == end || !isDigit(*q)) && isPlainUnit(value)) {
                    q += q < end && *q == ' ';
                    *out++ = char16_t(value);
                    if (skip == 1 && escapedByte(q, end) >= 0) {
                        p = q + 4;
                        continue;
                    }
                    fallback = skip;
                    p = skipFallback(q, end, fallback);
                    if (fallback > 0)
                        break;
                    continue;
                }
            } else if (isLetter(symbol)) {
                break;
            }
            const Token t = otherToken(cp, p, end);
            if (t.next == p)
                break;
            p = t.next;
            *out++ = t.character;
            none = none || t.character == 0;
            surrogates = surrogates || t.surrogate;
            fallback = t.fallback;
            if (t.fallback > 0)
                break;
        }
        if (none)
            out = std::remove(buffer, out, u'\0');
        m_text.append(buffer, std::size_t(out - buffer));
        if (p < stop || p == end || fallback > 0)
            break;
    }
    m_fallbackLeft = fallback;
    m_textHasSurrogates = m_textHasSurrogates || surrogates;
    return p;
}

// What else a run takes at a backslash: a \uN and what stands for it after, and the escaped
// specials: one character (0 for none) and what follows, which is p when it takes nothing. Its
// fallback is above 0 when the run cannot take the rest of what stands for the character.
RtfParser::Token RtfParser::otherToken(const RtfCodePage *cp, const char *p, const char *end) const
{
    Token t{p};
    if (end - p < 2)
        return t;
    const char symbol = p[1];
    if (symbol == '\\' || symbol == '{' || symbol == '}') {
        t.character = cp->character(static_cast<unsigned char>(symbol));
        t.next = p + 2;
        return t;
    }
    if (symbol != 'u' || end - p < 3 || !(isDigit(p[2]) || (p[2] == '-' && end - p > 3 && isDigit(p[3]))))
        return t;
    // Five digits hold every unit: longer numbers go the way of other words, which clamps them.
    const char *q = p + 2;
    const bool negative = *q == '-';
    q += negative;
    unsigned value = unsigned(*q++ - '0');
    for (const char *const last = std::min(end, q + 4); q < last && isDigit(*q); ++q)
        value = value * 10 + unsigned(*q - '0');
    int param = negative ? -int(value) : int(value);
    if (q < end && isDigit(*q)) {
        bool hasParam = false;
        q = readParameter(p + 2, end, hasParam, param);
    } else if (q < end && *q == ' ') {
        ++q;
    }
    p = q;
    char16_t unit = char16_t(param & 0xFFFF);
    if (unit == u'\u2028' || unit == u'\u2029')
        unit = m_lineBreak;
    else if (isDroppedUnit(unit))
        unit = 0;
    t.character = unit;
    t.surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    int fallback = m_stack.back().unicodeSkip;
    // Most often one escape stands for it.
    if (fallback == 1 && escapedByte(p, end) >= 0) {
        t.next = p + 4;
        return t;
    }
    t.next = skipFallback(p, end, fallback);
    t.fallback = std::uint8_t(fallback);
    return t;
}

// Skips as much as is left of what stands for the character just read: escapes and plain bytes
// count one each, control codes none. Stops at anything else, to be read the slow way.
const char *RtfParser::skipFallback(const char *p, const char *end, int &left)
{
    while (left > 0 && p < end) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x20) {
            ++p;
        } else if (!kRunBreak[b]) {
            ++p;
            --left;
        } else if (escapedByte(p, end) >= 0) {
            p += 4;
            --left;
        } else {
            break;
        }
    }
    return p;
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
    if (acceptsText())
        appendUnit(char16_t(value & 0xFFFF));
    else if (top().destination == Destination::Instruction && top().openEnvelope >= 0)
        m_envelopes[std::size_t(top().openEnvelope)].instruction.append(QChar(char16_t(value & 0xFFFF)));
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
    output();
    if (m_formatDirty) {
        m_formatDirty = false;
        // The plain path cuts its text at the same places, so that both read the same text.
        if (!(top().format == m_runFormat)) {
            flushRun();
            m_runFormat = top().format;
        }
    }
    m_paragraphHasText = true;
    if (m_cellPending) {
        m_cellPending = false;
        flushBytes();
        m_text.push_back(u'\t');
        m_tabUnconfirmed = m_text.size();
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
    // Bytes that came to nothing, a lone lead byte, are no text the tab stands before.
    if (m_tabUnconfirmed > 0) {
        if (m_text.size() == m_tabUnconfirmed) {
            m_text.pop_back();
            m_cellPending = true;
        }
        m_tabUnconfirmed = 0;
    }
    if (m_text.empty())
        return;
    if (m_textHasSurrogates) {
        repairSurrogates(m_text);
        m_textHasSurrogates = false;
    }
    // Both paths take the same decisions on what is kept, so that both cut their text alike.
    const int envelope = sinkEnvelope(m_runFormat.envelope);
    if (m_mode == Mode::Formatted)
        m_sink.text(m_text, resolve(m_runFormat), envelope);
    else
        m_sink.text(m_text, RtfCharFormat{});
    m_text.clear();
    m_paragraphTextCame = true;
}

RtfDocument::Alignment RtfParser::closeParagraphText()
{
    output();
    flushRun();
    m_cellPending = false;
    // An envelope no run stands in yet cannot hold a paragraph's end: its result is read as text.
    for (int i = top().format.envelope; i >= 0 && !m_envelopes[std::size_t(i)].committed;
         i = m_envelopes[std::size_t(i)].parent)
        m_envelopes[std::size_t(i)].abandoned = true;
    handLayout();
    m_paragraphHasText = false;
    m_paragraphTextCame = false;
    m_paragraphHasObjects = false;
    return RtfDocument::Alignment(top().layout.alignment);
}

void RtfParser::endParagraph()
{
    m_sink.paragraphEnd(closeParagraphText());
    m_cellLast = false;
    ++m_paragraphsEnded;
    if (m_flatTables)
        keptTableAfterParagraph();
}

void RtfParser::openGroup()
{
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_stack.size() >= kMaxDepth) {
        ++m_excessDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
    top().start = m_at;
    top().outputsAtStart = m_outputs;
    top().openedHidden = top().format.flags & Hidden;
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
    {
        const std::size_t index = m_stack.size() - 1;
        if (m_capture && m_capture->root == index)
            finishCapture(m_at + 1, 0);
        if (m_hiddenGroup == index) {
            m_hiddenGroup.reset();
            const Group &g = top();
            if (g.outputsAtStart == m_outputs && g.openEnvelope < 0) {
                emitObject(RtfObject{formatted() ? QByteArray(g.start, m_at + 1 - g.start) : QByteArray(), std::nullopt},
                           m_stack[index - 1].format.envelope);
                m_lastObjectEnd = m_at + 1;
            }
        }
        while (!m_openEnvelopes.empty() && m_envelopes[std::size_t(m_openEnvelopes.back())].root == index) {
            finishEnvelope(m_envelopes[std::size_t(m_openEnvelopes.back())], m_at + 1, 0);
            m_openEnvelopes.pop_back();
        }
    }
    const Destination leaving = top().destination;
    m_stack.pop_back();
    if (m_keptTable && m_stack.size() == 2 && m_keptTable->rowOutputs >= 0) {
        if (m_keptTable->rowOutputs == m_outputs) {
            m_keptTable->end = m_at + 1;
            m_keptTable->last = m_paragraphsEnded;
            m_keptTable->uncovered = false;
        } else {
            m_keptTable->open = false;
            m_tables = true;
        }
        m_keptTable->rowOutputs = -1;
    }
    if (m_keptTable && m_stack.size() < 2)
        m_keptTable->open = false;  // what follows is outside the document's group
    // A font entry ends with its group, and with the font table, whatever became of it.
    if (leaving == Destination::FontTable || (m_fontEntry >= 0 && top().destination != Destination::FontTable)) {
        finishFontName();
        m_fontEntry = -1;
    }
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
    f.pointSize = format.halfPoints / 2.0;
    f.bold = format.flags & Bold;
    f.italic = format.flags & Italic;
    f.underline = format.flags & Underline;
    f.strikeOut = format.flags & Strike;
    if (format.color >= 0 && format.color < m_colors.size())
        f.color = m_colors.at(format.color);
    if (format.envelope >= 0)
        f.link = m_envelopes[std::size_t(format.envelope)].link;
    f.vertical = RtfCharFormat::Vertical(std::min<int>(format.vertical, 2));
    if (format.background > 0 && format.background < m_colors.size())
        f.background = m_colors.at(format.background);
    return f;
}

// What a damaged stretch holds could read otherwise where it is written again: no group around
// it is kept whole, and an envelope being opened is read as text.
void RtfParser::damage(ReadReason why)
{
    m_status.report(why);
    readingTable();
    for (Group &g : m_stack) {
        if (g.openEnvelope >= 0)
            m_envelopes[std::size_t(g.openEnvelope)].abandoned = true;
    }
    m_captureCut = m_capture.has_value();
}

// A table is read, never kept: neither it nor a group around it is kept whole.
void RtfParser::readingTable()
{
    for (Group &g : m_stack)
        g.outputsAtStart = -1;
    for (const int i : m_openEnvelopes) {
        if (!m_envelopes[std::size_t(i)].committed)
            m_envelopes[std::size_t(i)].abandoned = true;
    }
}

void RtfParser::layoutWord(Group &g, int field, int param)
{
    Layout &l = g.layout;
    switch (RtfControlWords::ParagraphField(field)) {
    case RtfControlWords::ParLeft: l.left = param; break;
    case RtfControlWords::ParRight: l.right = param; break;
    case RtfControlWords::ParFirst: l.first = param; break;
    case RtfControlWords::ParBefore: l.before = param; break;
    case RtfControlWords::ParAfter: l.after = param; break;
    case RtfControlWords::ParLine: l.line = param; break;
    case RtfControlWords::ParLineMultiple: l.lineMultiple = param != 0; break;
    case RtfControlWords::ParList: l.list = param; break;
    case RtfControlWords::ParListLevel: l.listLevel = param; break;
    case RtfControlWords::ParInTable: l.inTable = true; break;
    case RtfControlWords::ParDepth: l.inTable = param > 0; break;
    case RtfControlWords::ParTab:
        if (l.tabCount < kMaxTabs) {
            l.tabs[l.tabCount] = param;
            l.tabKinds[l.tabCount] = l.nextTabKind;
            ++l.tabCount;
        }
        l.nextTabKind = 0;
        break;
    }
}

void RtfParser::handLayout()
{
    if (!formatted())
        return;
    const Layout &l = top().layout;
    // After a cell, what comes before the row's end is in the row, as the plain path reads it.
    m_sink.paragraphLayout(paragraphLayout(), (l.inTable || m_rowHasCells) && !m_flatTables);
}

RtfParagraphLayout RtfParser::paragraphLayout() const
{
    const Layout &l = m_stack.back().layout;
    RtfParagraphLayout layout;
    layout.leftIndent = l.left;
    layout.rightIndent = l.right;
    layout.firstIndent = l.first;
    layout.spaceBefore = l.before;
    layout.spaceAfter = l.after;
    layout.lineSpacing = l.line;
    layout.lineMultiple = l.lineMultiple;
    for (std::size_t i = 0; i < l.tabCount; ++i)
        layout.tabs.append({l.tabs[i], RtfTab::Kind(std::min<int>(l.tabKinds[i], 3))});
    layout.list = l.list;
    layout.listLevel = l.list ? l.listLevel : 0;  // a level of no list says nothing
    return layout;
}

// A table's first word, where a kept table may start: in the document's group, in a paragraph
// that holds nothing yet, where what is in force can be written again before it.
void RtfParser::startKeptTable()
{
    if (!m_keptTable || m_keptTable->start || m_stack.size() != 2 || m_excessDepth > 0)
        return;
    const Group &g = top();
    const Layout &l = g.layout;
    if (g.destination != Destination::Text || (g.format.flags & Hidden) || g.format.envelope >= 0 || l.nextTabKind != 0
        || (l.listLevel != 0 && l.list == 0) || m_paragraphHasText || m_paragraphHasObjects || m_cellPending
        || !m_text.empty() || !m_bytes.empty() || m_keptTablesSpoiled) {
        m_keptTable.reset();
        return;
    }
    KeptTable &t = *m_keptTable;
    t.start = m_wordStart;
    t.first = m_paragraphsEnded;
    t.state.alignment = RtfDocument::Alignment(l.alignment);
    t.state.layout = paragraphLayout();
    t.state.format = resolve(g.format);
    t.state.unicodeSkip = g.unicodeSkip;
}

void RtfParser::keptTableAfterParagraph()
{
    const int row = std::exchange(m_rowEnding, 0);
    if (row == 1) {
        if (m_keptTable && m_keptTable->start && m_keptTable->open && m_excessDepth == 0) {
            // A row ended in a group ends where the group does, if nothing comes before that.
            if (m_stack.size() == 2) {
                m_keptTable->end = m_wordEnd;
                m_keptTable->last = m_paragraphsEnded;
                m_keptTable->uncovered = false;
            } else {
                m_keptTable->rowOutputs = m_outputs;
                m_keptTable->uncovered = true;
            }
        } else {
            m_tables = true;  // a row that cannot be kept whole is written as lines of text
            if (m_keptTable)
                m_keptTable->open = false;
        }
        return;
    }
    if (row == 2) {
        if (m_keptTable && m_keptTable->start && m_keptTable->open)
            m_keptTable->uncovered = true;
        else
            m_tables = true;
        return;
    }
    if (top().layout.inTable)
        return;  // a paragraph of a cell
    closeKeptTable();
    m_keptTable = KeptTable{};  // the next table may be kept
}

void RtfParser::closeKeptTable()
{
    if (!m_keptTable)
        return;
    KeptTable t = std::move(*m_keptTable);
    m_keptTable.reset();
    if (t.uncovered)
        m_tables = true;
    if (!t.end)
        return;
    t.state.rtf = QByteArray(t.start, t.end - t.start);
    m_keptTables.push_back(std::move(t));
}

// What kept groups read by changes: they could read otherwise where they are written again.
void RtfParser::spoilKeptTables()
{
    if ((m_keptTable && m_keptTable->start) || !m_keptTables.empty())
        m_keptTablesSpoiled = true;
    m_hiddenGroup.reset();
}

void RtfParser::rowWord(int field, int param)
{
    switch (RtfControlWords::RowField(field)) {
    case RtfControlWords::RowLeft: m_row.left = param; break;
    case RtfControlWords::RowGap: m_row.gap = std::max(0, param); break;
    case RtfControlWords::RowCellEdge:
        // Far beyond any page: a row never grows without bound however many cells it claims.
        if (m_row.cells.size() < 1000) {
            m_nextCell.right = param;
            m_row.cells.append(m_nextCell);
        }
        m_nextCell = {};
        m_cellSide = -1;
        break;
    case RtfControlWords::RowCellTop:
    case RtfControlWords::RowCellLeft:
    case RtfControlWords::RowCellBottom:
    case RtfControlWords::RowCellRight: m_cellSide = field - RtfControlWords::RowCellTop; break;
    case RtfControlWords::RowBorderStyle:
        if (m_cellSide >= 0 && m_nextCell.borders[std::size_t(m_cellSide)] == 0)
            m_nextCell.borders[std::size_t(m_cellSide)] = 10;  // a thin line until \brdrw says otherwise
        break;
    case RtfControlWords::RowBorderNone:
        if (m_cellSide >= 0)
            m_nextCell.borders[std::size_t(m_cellSide)] = 0;
        m_cellSide = -1;
        break;
    case RtfControlWords::RowBorderWidth:
        if (m_cellSide >= 0 && param > 0)
            m_nextCell.borders[std::size_t(m_cellSide)] = std::min(param, 255);
        break;
    }
}

// The formatted reading ends a cell as a paragraph that the cell's end marks.
void RtfParser::endCell(bool byRow)
{
    m_sink.cellEnd(closeParagraphText(), byRow);
    m_rowHasCells = true;
    m_cellLast = true;
}

void RtfParser::endRow()
{
    // Text after the row's last cell is one more cell, as the plain path reads it; so is the row's
    // end after a paragraph's, which the plain path reads as a line of its own. Bytes that come to
    // no text are no cell, as in the plain path.
    output();
    flushRun();
    if (m_paragraphTextCame || m_paragraphHasObjects || m_cellPending || (m_rowHasCells && !m_cellLast))
        endCell(true);
    else
        m_paragraphHasText = false;
    // A row of no cells ends a paragraph, as a row does in the plain path.
    if (!m_rowHasCells) {
        endParagraph();
        return;
    }
    m_rowHasCells = false;
    m_cellLast = false;
    output();
    m_sink.rowEnd(m_row);
}

void RtfParser::output()
{
    m_bodyStarted = true;
    ++m_outputs;
    if (top().openEnvelope >= 0)
        abandonEnvelope();
}

bool RtfParser::mayCapture() const
{
    if (m_capture || m_stack.size() < 3 || m_excessDepth > 0)
        return false;
    const Group &g = m_stack.back();
    // Only a group that so far is plain text: one read otherwise (a font defined in the body)
    // would come back as something else.
    // Nor the group that holds a result: it would stand in itself.
    const Group &parent = m_stack[m_stack.size() - 2];
    // Nor one hidden from outside: its text, written again without what hid it, would show.
    if (g.outputsAtStart != m_outputs || g.destination != Destination::Text || (g.format.flags & Hidden) || g.openedHidden
        || parent.destination != Destination::Text || g.format.envelope != parent.format.envelope)
        return false;
    return g.openEnvelope < 0 || m_envelopes[std::size_t(g.openEnvelope)].abandoned;
}

void RtfParser::startCapture(bool alternative)
{
    Capture c;
    c.root = m_stack.size() - 1;
    c.start = top().start;
    c.header = !m_bodyStarted && c.root == 2;
    c.alternative = alternative;
    m_capture = c;
    m_captureCut = false;
}

void RtfParser::pictureWord(const RtfControlWords::Word &word, int param)
{
    if (!m_capture || !m_capture->picture || m_capture->pictureGroup != m_stack.size() - 1)
        return;
    RtfPicture &picture = *m_capture->picture;
    if (word.kind == Kind::PictureType) {
        picture.type = RtfPicture::Type(word.arg);
        return;
    }
    switch (RtfControlWords::PictureField(word.arg)) {
    case RtfControlWords::PicWidth: picture.width = param; break;
    case RtfControlWords::PicHeight: picture.height = param; break;
    case RtfControlWords::PicGoalWidth: picture.goalWidth = param; break;
    case RtfControlWords::PicGoalHeight: picture.goalHeight = param; break;
    case RtfControlWords::PicScaleX: picture.scaleX = param; break;
    case RtfControlWords::PicScaleY: picture.scaleY = param; break;
    case RtfControlWords::PicBitsPerPixel: picture.bitsPerPixel = param; break;
    case RtfControlWords::PicPlanes: picture.planes = param; break;
    case RtfControlWords::PicWidthBytes: picture.widthBytes = param; break;
    }
}

QByteArray RtfParser::groupBytes(const char *start, const char *endAt, int missing) const
{
    QByteArray bytes(start, endAt - start);
    if (missing > 0) {
        // Cut off by the end of the file: closed, and never with a brace taken as a character.
        qsizetype backslashes = 0;
        while (backslashes < bytes.size() && bytes[bytes.size() - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2)
            bytes.chop(1);
        bytes.append(QByteArray(missing, '}'));
    }
    return bytes;
}

void RtfParser::finishCapture(const char *endAt, int missing)
{
    Capture c = std::move(*m_capture);
    m_capture.reset();
    if (m_captureCut)
        return;  // a \bin cut short: the file says the damage
    // The plain path takes the same steps without the bytes.
    QByteArray bytes = formatted() ? groupBytes(c.start, endAt, missing) : QByteArray();
    if (c.header) {
        spoilKeptTables();
        m_sink.headerGroup(std::move(bytes));
        return;
    }
    if (c.alternative && m_lastObjectEnd && m_outputsAtObject == m_outputs
        && std::all_of(m_lastObjectEnd, c.start, isWhitespace)) {
        if (formatted())
            m_sink.extendObject(QByteArray(m_lastObjectEnd, c.start - m_lastObjectEnd) + bytes);
        m_lastObjectEnd = missing ? nullptr : endAt;
        return;
    }
    emitObject(RtfObject{std::move(bytes), c.picture}, top().format.envelope);
    m_lastObjectEnd = missing ? nullptr : endAt;
}

// Not in the root group, nor in a group that holds a result already: it would stand in itself.
bool RtfParser::mayStartEnvelope() const
{
    return m_stack.size() >= 3 && m_stack.back().format.envelope == m_stack[m_stack.size() - 2].format.envelope;
}

void RtfParser::startEnvelope()
{
    EnvelopeState e;
    e.root = m_stack.size() - 1;
    e.start = top().start;
    e.parent = top().format.envelope;
    e.unicodeSkip = m_stack[m_stack.size() - 2].unicodeSkip;
    const int index = int(m_envelopes.size());
    m_envelopes.push_back(std::move(e));
    m_openEnvelopes.push_back(index);
    top().openEnvelope = index;
}

void RtfParser::startResult()
{
    Group &g = top();
    EnvelopeState &e = m_envelopes[std::size_t(g.openEnvelope)];
    if (e.inResult)
        return;  // a second result is read as text after the first
    e.inResult = true;
    e.outputsAtResult = m_outputs;
    if (formatted())
        e.prefix = QByteArray(e.start, m_wordEnd - e.start);
    e.closing = int(m_stack.size() - e.root);
    const QString own = hyperlinkTarget(e.instruction);
    e.link = !own.isEmpty() || e.parent < 0 ? own : m_envelopes[std::size_t(e.parent)].link;
    e.ownLink = own;
    g.format.envelope = g.openEnvelope;
    g.openEnvelope = -1;
    m_formatDirty = true;
}

void RtfParser::abandonEnvelope()
{
    m_envelopes[std::size_t(top().openEnvelope)].abandoned = true;
}

void RtfParser::finishEnvelope(EnvelopeState &envelope, const char *endAt, int missing)
{
    flushRun();
    // Hidden text is not read, and a group kept whole would show it elsewhere.
    if (envelope.abandoned || envelope.committed || (top().format.flags & Hidden))
        return;
    // Bytes that came to no text (a lead byte alone) might come to some elsewhere.
    if (envelope.inResult && m_outputs != envelope.outputsAtResult)
        return;
    // Nothing of it reached the text: all of it is kept as one group.
    envelope.abandoned = true;
    emitObject(RtfObject{formatted() ? groupBytes(envelope.start, endAt, missing) : QByteArray(), std::nullopt,
                         envelope.unicodeSkip},
               envelope.parent);
    m_lastObjectEnd = missing ? nullptr : endAt;
}

int RtfParser::sinkEnvelope(int index)
{
    if (index < 0)
        return -1;
    EnvelopeState &e = m_envelopes[std::size_t(index)];
    if (!e.committed) {
        const int parent = sinkEnvelope(e.parent);
        e.sinkId = m_sink.envelope(RtfDocument::Envelope{e.prefix, e.closing, parent, e.ownLink, e.unicodeSkip});
        e.committed = true;
    }
    return e.sinkId;
}

void RtfParser::emitObject(RtfObject object, int envelope)
{
    flushRun();
    output();
    RtfCharFormat format = resolve(top().format);
    format.link = envelope >= 0 ? m_envelopes[std::size_t(envelope)].link : QString();
    m_sink.object(std::move(object), format, sinkEnvelope(envelope));
    m_paragraphHasObjects = true;
    m_outputsAtObject = m_outputs;
}

void RtfParser::finishKept()
{
    const auto missing = [this](std::size_t root) { return int(m_stack.size() - root) + m_excessDepth; };
    if (m_capture)
        finishCapture(m_end, missing(m_capture->root));
    while (!m_openEnvelopes.empty()) {
        EnvelopeState &e = m_envelopes[std::size_t(m_openEnvelopes.back())];
        finishEnvelope(e, m_end, missing(e.root));
        m_openEnvelopes.pop_back();
    }
}
