/*
 * Gives each RTF control word listed here its meaning: a kind and, for some kinds, a number that
 * picks the variant. kWords holds the entries in name order, slotOf hashes a name to its starting
 * slot, and kTable, filled at compile time, holds indexes into kWords. A lookup walks kTable with
 * the same hash and the same steps that filled it, so the two must change together. Words with one
 * effect share kind and number, as "li" and "lin" do, and a caller needs no separate case for
 * them. Nothing here changes at run time.
 */
#include "formats/rtf_control_words.h"

#include "formats/rtf_document.h"
#include "formats/rtf_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

using K = RtfControlWords::Kind;
using W = RtfControlWords::Word;

// An entry's number is a plain int that has meaning only beside its kind: under K::Align it is an
// alignment, while the 1 of "nestcell" and "nestrow" is none. The function must stay constexpr,
// because kWords is a constant that the sort check and kTable read during compilation.
constexpr int align(RtfDocument::Alignment a) { return int(a); }
// The same conversion for picture types, whose numbers go with K::PictureType.
constexpr int pict(RtfPicture::Type t) { return int(t); }
using PF = RtfControlWords::PictureField;
using PA = RtfControlWords::ParagraphField;
using RF = RtfControlWords::RowField;
using V = RtfCharFormat::Vertical;
using T = RtfTab::Kind;

// Sorted by name (checked below), so that a duplicate stands out.
constexpr std::array kWords{
    W{"annotation", K::SkipDestination},
    W{"ansi", K::Charset, 1252},
    W{"ansicpg", K::AnsiCodePage},
    W{"atnauthor", K::SkipDestination},
    W{"atndate", K::SkipDestination},
    W{"atnid", K::SkipDestination},
    W{"atnref", K::SkipDestination},
    W{"atrfend", K::SkipDestination},
    W{"atrfstart", K::SkipDestination},
    W{"b", K::Bold},
    W{"bin", K::Binary},
    W{"bkmkend", K::SkipDestination},
    W{"bkmkstart", K::SkipDestination},
    W{"blue", K::Blue},
    W{"brdrdash", K::RowValue, RF::RowBorderStyle},
    W{"brdrdb", K::RowValue, RF::RowBorderStyle},
    W{"brdrdot", K::RowValue, RF::RowBorderStyle},
    W{"brdrhair", K::RowValue, RF::RowBorderStyle},
    W{"brdrnone", K::RowValue, RF::RowBorderNone},
    W{"brdrs", K::RowValue, RF::RowBorderStyle},
    W{"brdrsh", K::RowValue, RF::RowBorderStyle},
    W{"brdrth", K::RowValue, RF::RowBorderStyle},
    W{"brdrw", K::RowValue, RF::RowBorderWidth},
    W{"bullet", K::Character, 0x2022},
    W{"cb", K::Background},
    W{"cell", K::Cell},
    W{"cellx", K::RowValue, RF::RowCellEdge},
    W{"cf", K::Color},
    W{"chcbpat", K::Background},
    W{"clbrdrb", K::RowValue, RF::RowCellBottom},
    W{"clbrdrl", K::RowValue, RF::RowCellLeft},
    W{"clbrdrr", K::RowValue, RF::RowCellRight},
    W{"clbrdrt", K::RowValue, RF::RowCellTop},
    W{"colorschememapping", K::SkipDestination},
    W{"colortbl", K::ColorTable},
    W{"comment", K::SkipDestination},
    W{"cpg", K::FontCodePage},
    W{"datafield", K::SkipDestination},
    W{"datastore", K::SkipDestination},
    W{"deff", K::DefaultFont},
    W{"dibitmap", K::PictureType, pict(RtfPicture::Type::Dib)},
    W{"docvar", K::SkipDestination},
    W{"emdash", K::Character, 0x2014},
    W{"emfblip", K::PictureType, pict(RtfPicture::Type::Emf)},
    W{"emspace", K::Character, 0x2003},
    W{"endash", K::Character, 0x2013},
    W{"enspace", K::Character, 0x2002},
    W{"f", K::Font},
    W{"falt", K::SkipDestination},
    W{"fbidi", K::FontFamily},
    W{"fcharset", K::FontCharset},
    W{"fdecor", K::FontFamily},
    W{"fi", K::ParagraphValue, PA::ParFirst},
    W{"field", K::Field},
    W{"filetbl", K::SkipDestination},
    W{"fldinst", K::FieldInstruction},
    W{"fldrslt", K::FieldResult},
    W{"fmodern", K::FontFamily},
    W{"fname", K::SkipDestination},
    W{"fnil", K::FontFamily},
    W{"fonttbl", K::FontTable},
    W{"footer", K::SkipDestination},
    W{"footerf", K::SkipDestination},
    W{"footerl", K::SkipDestination},
    W{"footerr", K::SkipDestination},
    W{"footnote", K::SkipDestination},
    W{"froman", K::FontFamily},
    W{"fs", K::FontSize},
    W{"fscript", K::FontFamily},
    W{"fswiss", K::FontFamily},
    W{"ftech", K::FontFamily},
    W{"ftncn", K::SkipDestination},
    W{"ftnsep", K::SkipDestination},
    W{"ftnsepc", K::SkipDestination},
    W{"generator", K::SkipDestination},
    W{"green", K::Green},
    W{"header", K::SkipDestination},
    W{"headerf", K::SkipDestination},
    W{"headerl", K::SkipDestination},
    W{"headerr", K::SkipDestination},
    W{"highlight", K::Background},
    W{"i", K::Italic},
    W{"ilvl", K::ParagraphValue, PA::ParListLevel},
    W{"info", K::SkipDestination},
    W{"intbl", K::ParagraphValue, PA::ParInTable},
    W{"itap", K::ParagraphValue, PA::ParDepth},
    W{"jpegblip", K::PictureType, pict(RtfPicture::Type::Jpeg)},
    W{"latentstyles", K::SkipDestination},
    W{"ldblquote", K::Character, 0x201C},
    W{"li", K::ParagraphValue, PA::ParLeft},
    W{"lin", K::ParagraphValue, PA::ParLeft},
    W{"line", K::Line},
    W{"listoverridetable", K::SkipDestination},
    W{"listtable", K::SkipDestination},
    W{"listtext", K::TextEnvelope},
    W{"lquote", K::Character, 0x2018},
    W{"ls", K::ParagraphValue, PA::ParList},
    W{"ltrmark", K::Character, 0x200E},
    W{"mac", K::Charset, 10000},
    W{"macpict", K::PictureType, pict(RtfPicture::Type::MacPict)},
    W{"mmathPr", K::SkipDestination},
    W{"nestcell", K::Cell, 1},
    W{"nestrow", K::Row, 1},
    W{"nesttableprops", K::ReadableDestination},
    W{"nonesttables", K::SkipDestination},  // the stand-in for readers that know no nested tables
    W{"nonshppict", K::PictureAlternative},
    W{"nosupersub", K::Vertical, int(V::Normal)},
    W{"objdata", K::SkipDestination},
    W{"object", K::Object},
    W{"page", K::SoftParagraph},
    W{"panose", K::SkipDestination},
    W{"par", K::Paragraph},
    W{"pard", K::ParagraphDefaults},
    W{"pc", K::Charset, 437},
    W{"pca", K::Charset, 850},
    W{"pgdsctbl", K::SkipDestination},
    W{"pich", K::PictureValue, PF::PicHeight},
    W{"pichgoal", K::PictureValue, PF::PicGoalHeight},
    W{"picscalex", K::PictureValue, PF::PicScaleX},
    W{"picscaley", K::PictureValue, PF::PicScaleY},
    W{"pict", K::Picture},
    W{"picw", K::PictureValue, PF::PicWidth},
    W{"picwgoal", K::PictureValue, PF::PicGoalWidth},
    W{"plain", K::Plain},
    W{"pmmetafile", K::PictureType, pict(RtfPicture::Type::Os2Metafile)},
    W{"pn", K::SkipDestination},
    W{"pngblip", K::PictureType, pict(RtfPicture::Type::Png)},
    W{"pntext", K::TextEnvelope},
    W{"qc", K::Align, align(RtfDocument::Alignment::Center)},
    W{"qd", K::Align, align(RtfDocument::Alignment::Justify)},
    W{"qj", K::Align, align(RtfDocument::Alignment::Justify)},
    W{"ql", K::Align, align(RtfDocument::Alignment::Left)},
    W{"qmspace", K::Character, 0x2005},
    W{"qr", K::Align, align(RtfDocument::Alignment::Right)},
    W{"rdblquote", K::Character, 0x201D},
    W{"red", K::Red},
    W{"result", K::ObjectResult},
    W{"revtbl", K::SkipDestination},
    W{"ri", K::ParagraphValue, PA::ParRight},
    W{"rin", K::ParagraphValue, PA::ParRight},
    W{"row", K::Row},
    W{"rquote", K::Character, 0x2019},
    W{"rsidtbl", K::SkipDestination},
    W{"rtlmark", K::Character, 0x200F},
    W{"rxe", K::SkipDestination},
    W{"sa", K::ParagraphValue, PA::ParAfter},
    W{"sb", K::ParagraphValue, PA::ParBefore},
    W{"sect", K::SoftParagraph},
    W{"sectd", K::BodyStart},
    W{"shp", K::Field},
    W{"shpinst", K::SkipDestination},
    W{"shprslt", K::FieldResult},
    W{"sl", K::ParagraphValue, PA::ParLine},
    W{"slmult", K::ParagraphValue, PA::ParLineMultiple},
    W{"strike", K::Strike},
    W{"striked", K::Strike},
    W{"stylesheet", K::SkipDestination},
    W{"sub", K::Vertical, int(V::Sub)},
    W{"super", K::Vertical, int(V::Super)},
    W{"tab", K::Tab},
    W{"tc", K::SkipDestination},
    W{"template", K::SkipDestination},
    W{"themedata", K::SkipDestination},
    W{"tqc", K::TabKind, int(T::Center)},
    W{"tqdec", K::TabKind, int(T::Decimal)},
    W{"tqr", K::TabKind, int(T::Right)},
    W{"trgaph", K::RowValue, RF::RowGap},
    W{"trleft", K::RowValue, RF::RowLeft},
    W{"trowd", K::RowDefaults},
    W{"tx", K::ParagraphValue, PA::ParTab},
    W{"txe", K::SkipDestination},
    W{"u", K::Unicode},
    W{"uc", K::UnicodeSkip},
    W{"ud", K::UnicodeBranch},
    W{"ul", K::Underline},
    W{"uld", K::Underline},
    W{"uldash", K::Underline},
    W{"uldashd", K::Underline},
    W{"uldashdd", K::Underline},
    W{"uldb", K::Underline},
    W{"ulhwave", K::Underline},
    W{"ulldash", K::Underline},
    W{"ulnone", K::UnderlineNone},
    W{"ulth", K::Underline},
    W{"ulthd", K::Underline},
    W{"ulthdash", K::Underline},
    W{"ulthdashd", K::Underline},
    W{"ulthdashdd", K::Underline},
    W{"ulthldash", K::Underline},
    W{"ululdbwave", K::Underline},
    W{"ulw", K::Underline},
    W{"ulwave", K::Underline},
    W{"upr", K::UnicodePair},
    W{"userprops", K::SkipDestination},
    W{"v", K::Hidden},
    W{"viewkind", K::BodyStart},
    W{"wbitmap", K::PictureType, pict(RtfPicture::Type::Bitmap)},
    W{"wbmbitspixel", K::PictureValue, PF::PicBitsPerPixel},
    W{"wbmplanes", K::PictureValue, PF::PicPlanes},
    W{"wbmwidthbytes", K::PictureValue, PF::PicWidthBytes},
    W{"wmetafile", K::PictureType, pict(RtfPicture::Type::Wmf)},
    W{"xe", K::SkipDestination},
    W{"xmlnstbl", K::SkipDestination},
    W{"zwj", K::Character, 0x200D},
    W{"zwnj", K::Character, 0x200C},
};

// The order is by character code, so a capital, as in "mmathPr", sorts before the small letters.
// Lookup does not depend on it. Equal neighbours pass this check; of two entries with one name,
// only the first would ever be found, since it is placed first and met first. The array takes its
// size from the list, so a new word needs just its line in the right place.
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const W &a, const W &b) { return a.name < b.name; }));

// Every control word of a file is looked up; a binary search of strings took a fifteenth of the
// parse. An open-addressed table, a fifth full, finds most words at the first slot, and most
// words it does not hold at an empty one: at 512 slots a word LibreOffice writes before every
// run of text met a cluster of seventeen.
constexpr size_t kSlots = 1024;

// The slot where the search for a name starts, from 0 to kSlots - 1. It is constexpr because it
// runs both while kTable is built and at each lookup, and both must get the same answer.
constexpr size_t slotOf(std::string_view name)
{
    // This is the 32-bit FNV-1a hash. The multiplication is meant to overflow: unsigned arithmetic
    // wraps, with the same result everywhere. The cast to an unsigned byte keeps a character above
    // 0x7F from being sign-extended where char is signed, which would change the hash from one
    // platform to another.
    std::uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    // The mask keeps the low ten bits and equals a remainder only while kSlots is a power of two.
    // "a" hashes to 0xE40C292C and so starts at slot 300; an empty name keeps the starting value
    // 0x811C9DC5 and gets slot 453.
    return h & (kSlots - 1);
}

// Each slot holds an index into kWords, or -1 when it is empty. kWords must stay smaller than the
// table: the search for an unknown name ends only at an empty slot, so a full table would keep it
// going round for ever.
constexpr std::array<std::int16_t, kSlots> kTable = [] {
    std::array<std::int16_t, kSlots> table{};
    // Zero cannot mark an empty slot, since it is the index of the first word, "annotation".
    table.fill(-1);
    for (size_t i = 0; i < kWords.size(); ++i) {
        size_t slot = slotOf(kWords[i].name);
        // A taken slot sends the word on to the next free one, and from slot 1023 the mask leads
        // back to 0. Words are never removed, so no gap can open between a word's starting slot
        // and the place where it ended up.
        while (table[slot] >= 0)
            slot = (slot + 1) & (kSlots - 1);
        // Sixteen bits keep the table at two bytes a slot and hold indexes up to 32767, far more
        // than kSlots allows.
        table[slot] = std::int16_t(i);
    }
    return table;
}();

} // namespace

// The name comes without its backslash and its number: "fs" is found, "fs24" is not. Letter case
// counts. The result points into kWords, which lasts as long as the program, so a caller may keep
// the pointer and must not free it.
const RtfControlWords::Word *RtfControlWords::find(std::string_view name)
{
    // The first empty slot proves the name absent, because filling the table would have put the
    // word there at the latest.
    for (size_t slot = slotOf(name); kTable[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
        const W &word = kWords[size_t(kTable[slot])];
        // Different names can share a starting slot or run into each other's, so a filled slot
        // proves nothing until the names are compared in full.
        if (word.name == name)
            return &word;
    }
    // An unknown word is an ordinary result, which the caller has to expect before it reads the
    // kind.
    return nullptr;
}
