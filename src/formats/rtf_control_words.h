#pragma once

#include <cstdint>
#include <string_view>

// The control words the reader acts on. A word that is not here is ignored, as RTF asks.
class RtfControlWords {
public:
    enum class Kind : std::uint8_t {
        SkipDestination,  // a group whose content is never text
        FontTable,
        ColorTable,
        Object,           // skipped except for its \result
        ObjectResult,
        UnicodePair,      // \upr: skipped except for its \ud
        UnicodeBranch,    // \ud
        ReadableDestination,  // read although marked ignorable: its text belongs to the body
        Paragraph,
        SoftParagraph,    // ends the paragraph only when it holds text (\sect, \page)
        Line,
        Tab,
        Cell,             // arg: 1 for a nested table's
        Row,              // arg: 1 for a nested table's
        Character,        // arg: the UTF-16 code
        Bold,
        Italic,
        Underline,
        UnderlineNone,
        Strike,
        FontSize,
        Font,
        Color,
        Plain,
        Hidden,
        ParagraphDefaults,
        Align,            // arg: RtfDocument::Alignment
        Charset,          // \ansi, \mac, \pc, \pca; arg: the code page
        AnsiCodePage,
        DefaultFont,
        UnicodeSkip,
        Unicode,
        Binary,
        FontCharset,
        FontCodePage,
        Red,
        Green,
        Blue,
        FontFamily,
        BodyStart,        // words that only the body holds, to notice an unclosed font table
        Field,            // a group around a result kept as it is: \field, \shp
        FieldResult,      // \fldrslt, \shprslt
        FieldInstruction, // skipped; read for a link's target
        Picture,          // skipped; kept and shown by the formatted reader
        PictureAlternative,  // \nonshppict: the same picture for older readers
        PictureType,      // arg: RtfPicture::Type
        PictureValue,     // arg: RtfControlWords::PictureField
        ParagraphValue,   // arg: RtfControlWords::ParagraphField
        TabKind,          // arg: RtfTab::Kind, for the next \tx
        Vertical,         // arg: RtfCharFormat::Vertical
        Background,       // \highlight, \cb, \chcbpat
        TextEnvelope,     // \pntext, \listtext: text of its own kept in its group
        RowDefaults,      // \trowd
        RowValue,         // arg: RtfControlWords::RowField
    };

    enum ParagraphField { ParLeft, ParRight, ParFirst, ParBefore, ParAfter, ParLine, ParLineMultiple, ParTab,
                          ParList, ParListLevel, ParInTable, ParDepth };

    enum RowField {
        RowLeft, RowGap, RowCellEdge,
        RowCellTop, RowCellLeft, RowCellBottom, RowCellRight,  // the side whose border words come next
        RowBorderStyle, RowBorderNone, RowBorderWidth
    };

    enum PictureField { PicWidth, PicHeight, PicGoalWidth, PicGoalHeight, PicScaleX, PicScaleY,
                        PicBitsPerPixel, PicPlanes, PicWidthBytes };

    struct Word {
        std::string_view name;
        Kind kind;
        int arg = 0;
    };

    // nullptr for a word the reader does not act on.
    static const Word *find(std::string_view name);
};
