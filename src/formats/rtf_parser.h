#pragma once

#include "formats/rtf_char_format.h"
#include "formats/rtf_code_page.h"
#include "formats/rtf_control_words.h"
#include "formats/rtf_document.h"
#include "formats/rtf_read_status.h"
#include "formats/rtf_sink.h"

#include <QByteArrayView>
#include <QList>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one pass over RTF bytes behind both the formatted reader and the plain-text path. Groups
// live on an explicit stack, so no input can exhaust the call stack; nothing in the input can make
// the pass go back, so it ends after one look at every byte.
class RtfParser {
public:
    enum class Mode {
        Formatted,  // runs carry their format; a line break inside a paragraph is U+2028
        PlainText,  // formats are not resolved; a line break is '\n'
    };

    RtfParser(RtfSink &sink, Mode mode);
    ~RtfParser();

    RtfReadStatus parse(QByteArrayView rtf);

private:
    enum class Destination : std::uint8_t {
        Text, Skip, FontTable, ColorTable, Object, UnicodePair,
        Picture,      // skipped; its words and data are noted for the picture kept
        Instruction,  // a field's instruction: skipped, its text noted
    };

    // The character format as the file states it: indices into its tables.
    struct Format {
        int font = 0;
        int color = 0;
        short halfPoints = 24;
        std::uint8_t flags = 0;
        std::uint8_t vertical = 0;  // RtfCharFormat::Vertical
        int background = 0;         // colour table index; 0 none
        int envelope = -1;  // the envelope whose result holds the text, an index into m_envelopes
        bool operator==(const Format &) const = default;
    };

    // The paragraph's layout as it stands, without memory of its own: groups are copied often.
    static constexpr std::size_t kMaxTabs = 24;
    struct Layout {
        std::uint8_t alignment = 0;
        std::uint8_t tabCount = 0;
        std::uint8_t nextTabKind = 0;
        bool lineMultiple = false;
        bool inTable = false;
        int left = 0, right = 0, first = 0, before = 0, after = 0, line = 0, list = 0, listLevel = 0;
        std::array<int, kMaxTabs> tabs{};
        std::array<std::uint8_t, kMaxTabs> tabKinds{};
    };

    struct Group {
        Format format;
        Destination destination = Destination::Text;
        Destination resume = Destination::Text;  // what \result and \ud return to
        std::uint8_t unicodeSkip = 1;
        Layout layout;
        int openEnvelope = -1;  // the envelope whose start (before its result) holds the group
        const char *start = nullptr;  // its opening brace
        int outputsAtStart = 0;       // m_outputs when it opened
        bool openedHidden = false;    // its text hidden by what stands before it
    };

    // A group being kept verbatim. Groups inside one are part of it, so only one is kept at a time.
    struct Capture {
        std::size_t root = 0;  // its place on the stack
        const char *start = nullptr;
        bool header = false;
        bool alternative = false;  // \nonshppict
        std::optional<RtfPicture> picture;
        std::size_t pictureGroup = 0;  // the stack place of the \pict group read for the picture
    };

    struct EnvelopeState {
        std::size_t root = 0;
        const char *start = nullptr;
        int parent = -1;
        bool inResult = false;
        bool abandoned = false;  // it could not be kept apart from the text: read as text
        bool committed = false;  // a run stands in it
        int unicodeSkip = 1;     // \uc where it starts
        int outputsAtResult = 0;
        int sinkId = -1;
        int closing = 0;
        QByteArray prefix;
        QString instruction;
        QString ownLink;  // the target its instruction names
        QString link;     // the target of its runs: its own or its parent's
    };

    // A table of a file with nested ones, from its first word to the end of its last row, while it
    // is read; before its start, where one may start.
    struct KeptTable {
        const char *start = nullptr;
        const char *end = nullptr;  // none while no row of it ended
        int first = 0;              // its paragraphs, counted as handed on
        int last = 0;
        bool open = true;           // another row may join it
        bool uncovered = false;     // a nested row ended after its last row
        int rowOutputs = -1;        // a row ended in a group: m_outputs then
        RtfDocument::KeptTable state;
    };

    struct Font {
        QString name;
        std::string nameBytes;  // not yet decoded
        int codePage = 0;       // 0: the document's
        bool codePageFixed = false;  // \cpg wins over \fcharset
        bool complete = false;       // its ';' was read
        int charset = -1;
    };

    const char *controlSequence(const char *p, const char *end);
    const char *controlWord(const char *p, const char *end);
    void runWord(const RtfControlWords::Word &word, bool hasParam, int param);
    const char *textRun(const char *p, const char *end);
    const char *singleByteTextRun(const RtfCodePage *cp, const char *p, const char *end);
    struct Token {  // small enough to come back in registers
        const char *next;
        char16_t character = 0;
        std::uint8_t fallback = 0;  // what still stands for it, when the run cannot take it
        bool surrogate = false;
    };
    Token otherToken(const RtfCodePage *cp, const char *p, const char *end) const;
    static const char *skipFallback(const char *p, const char *end, int &left);
    RtfCodePage *startText();
    void appendBytes(RtfCodePage *cp, const char *p, const char *end);
    void textBytes(const char *p, const char *end);
    void fontTableBytes(const char *p, const char *end);
    void colorTableBytes(const char *p, const char *end);
    void unicodeUnit(int value);
    void appendUnit(char16_t unit);
    void beforeText();
    void flushBytes();
    void flushRun();
    void endParagraph();
    // What ends a paragraph and a cell alike; gives the paragraph's alignment.
    RtfDocument::Alignment closeParagraphText();
    void openGroup();
    void closeGroup();
    void startFont(int index);
    void decodeFontName();
    void finishFontName();
    RtfCodePage *currentCodePage();
    RtfCodePage *page(int codePage);
    RtfCharFormat resolve(const Format &format) const;
    bool acceptsText() const;
    bool formatted() const { return m_mode == Mode::Formatted; }
    void output();
    void damage(ReadReason why);
    void readingTable();
    bool mayCapture() const;
    void startCapture(bool alternative);
    void pictureWord(const RtfControlWords::Word &word, int param);
    void finishCapture(const char *endAt, int missing);
    bool mayStartEnvelope() const;
    void startEnvelope();
    void startResult();
    void abandonEnvelope();
    void finishEnvelope(EnvelopeState &envelope, const char *endAt, int missing);
    int sinkEnvelope(int index);
    void emitObject(RtfObject object, int envelope);
    QByteArray groupBytes(const char *start, const char *endAt, int missing) const;
    void finishKept();
    void layoutWord(Group &g, int field, int param);
    void handLayout();
    void rowWord(int field, int param);
    RtfParagraphLayout paragraphLayout() const;
    void startKeptTable();
    void keptTableAfterParagraph();
    void closeKeptTable();
    void spoilKeptTables();
    void endCell(bool byRow = false);
    void endRow();
    Group &top() { return m_stack.back(); }

    const char *m_begin = nullptr;
    const char *m_end = nullptr;
    const char *m_at = nullptr;        // where the byte being acted on stands
    const char *m_wordEnd = nullptr;   // just after the control word being run
    bool m_bodyStarted = false;
    int m_outputs = 0;                 // text, paragraph ends and kept groups handed on so far
    std::optional<Capture> m_capture;
    bool m_captureCut = false;         // a \bin in it runs past the end
    std::vector<EnvelopeState> m_envelopes;
    std::vector<int> m_openEnvelopes;  // those whose group is open, innermost last
    const char *m_lastObjectEnd = nullptr;
    int m_outputsAtObject = -1;
    bool m_paragraphHasObjects = false;
    bool m_tables = false;             // a nested table was read as lines of text
    bool m_flatTables = false;         // all tables are, for the file has nested ones
    RtfTableRow m_row;                 // the row definition in force
    RtfTableRow::Cell m_nextCell;      // the cell whose \cellx comes next
    int m_cellSide = -1;               // the side of the cell the border words to come are of
    bool m_rowHasCells = false;        // a cell ended since the last row did
    bool m_cellLast = false;           // and nothing else ended after it
    std::optional<std::size_t> m_hiddenGroup;  // the stack place of a group of hidden text
    std::optional<KeptTable> m_keptTable;
    std::vector<KeptTable> m_keptTables;  // handed on at the end, unless the file is damaged
    bool m_keptTablesSpoiled = false;     // the tables a kept one reads by changed
    int m_paragraphsEnded = 0;
    int m_rowEnding = 0;                  // the paragraph being ended ends a row (1), a nested one (2)
    const char *m_wordStart = nullptr;

    RtfSink &m_sink;
    const Mode m_mode;
    const char16_t m_lineBreak;
    RtfReadStatus m_status;

    std::vector<Group> m_stack;
    int m_excessDepth = 0;  // groups nested beyond the stack's bound share its top
    bool m_ignorable = false;  // after \*
    int m_fallbackLeft = 0;    // characters still to skip after \uN
    bool m_cellPending = false;
    // The plain path's tab of a cell, written before text that may yet come to nothing: the size
    // of the text just after it, or 0 once something follows it.
    std::size_t m_tabUnconfirmed = 0;
    bool m_paragraphHasText = false;  // text began, though it may come to nothing
    bool m_paragraphTextCame = false;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    std::map<int, Font> m_fonts;
    int m_fontEntry = -1;  // the font table entry being read
    QList<RtfColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    std::vector<std::pair<int, std::unique_ptr<RtfCodePage>>> m_pages;
    RtfCodePage *m_page = nullptr;  // the page of m_pageFont, valid while m_pageGeneration holds
    int m_pageFont = -1;
    int m_generation = 0;
    int m_pageGeneration = -1;

    std::u16string m_text;     // the run being read
    bool m_textHasSurrogates = false;
    std::string m_bytes;       // multi-byte text not yet decoded
    RtfCodePage *m_bytesPage = nullptr;
    Format m_runFormat;
    bool m_formatDirty = true;
};
