/*
 * Carries rich text between RtfDocument and QTextDocument in both directions. fillTextDocument
 * turns paragraphs, runs and tables into blocks, fragments and QTextTables, and hides what Qt has
 * no place for in format properties and in dynamic properties of the document. readDocument walks
 * the blocks and rebuilds the paragraphs from those properties, so the two must agree on each unit
 * and marker. Tables kept as source text are compared with a reading taken right after filling;
 * resolveKeptTables lets a table go back as it was only while its paragraphs still match.
 */
#include "model/rtf_text_document.h"

#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "model/rtf_picture_image.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTextDocument>
#include <QUrl>
#include <array>
#include <algorithm>
#include <cmath>
#include <memory>

// Lets the head travel in a QVariant, as the document's kHead property.
Q_DECLARE_METATYPE(RtfDocument::Head)

namespace rtfkept {
// A table kept as the file had it, with its paragraphs as the document gave them when it was
// filled: an edit inside the table changes them.
struct Table {
    // The position of an entry in the stored list is the number its paragraphs carry in keptTable,
    // so entries are marked as dropped and not removed.
    RtfDocument::KeptTable table;
    QList<RtfDocument::Paragraph> paragraphs;
    bool dropped = false;  // edited, and written as lines of text since
};
} // namespace rtfkept

Q_DECLARE_METATYPE(QList<rtfkept::Table>)

namespace {

using Alignment = RtfDocument::Alignment;

// Names of the dynamic properties that tie a QTextDocument to the file it was filled from. They
// belong to the document, so they last between a fill and a later write.
const char *const kHead = "pramo_rtf_head";
const char *const kFlattened = "pramo_rtf_flattened_tables";
const char *const kKeptTables = "pramo_rtf_kept_tables";
// Values stored for one envelope in the flat list of a character format: number, prefix, closing,
// link, unicode skip. envelopeChain writes them in this order and envelopeOf reads them by offset.
constexpr int kEnvelopeFields = 5;
const QString kPictureScheme = QStringLiteral("pramo-picture");

struct AlignmentFlag {
    Alignment alignment;
    Qt::Alignment flag;
};

// One table serves both directions, so toFlag and fromFlag cannot drift apart.
constexpr std::array kAlignments{
    AlignmentFlag{Alignment::Left, Qt::AlignLeft},
    AlignmentFlag{Alignment::Center, Qt::AlignHCenter},
    AlignmentFlag{Alignment::Right, Qt::AlignRight},
    AlignmentFlag{Alignment::Justify, Qt::AlignJustify},
};

Qt::Alignment toFlag(Alignment alignment)
{
    for (const AlignmentFlag &a : kAlignments) {
        if (a.alignment == alignment)
            return a.flag;
    }
    return Qt::AlignLeft;
}

Alignment fromFlag(Qt::Alignment flag)
{
    // The mask takes off the vertical bits, which would otherwise play no part but stay in the
    // value. A flag with no horizontal bit known here reads as Left.
    const Qt::Alignment horizontal = flag & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignTrailing)
        return Alignment::Right;
    for (const AlignmentFlag &a : kAlignments) {
        if (horizontal & a.flag)
            return a.alignment;
    }
    return Alignment::Left;
}

QTextCharFormat toCharFormat(const RtfCharFormat &f)
{
    QTextCharFormat c;
    // An empty face is left unset, so the text follows the document's default font, and
    // fromCharFormat then reports that font's family.
    if (!f.face.isEmpty())
        c.setFontFamilies({f.face});
    c.setFontPointSize(f.pointSize);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strikeOut);
    if (f.color.isValid())
        c.setForeground(QColor(f.color.red(), f.color.green(), f.color.blue()));
    if (!f.link.isEmpty()) {
        c.setAnchor(true);
        c.setAnchorHref(f.link);
    }
    if (f.vertical != RtfCharFormat::Vertical::Normal)
        c.setVerticalAlignment(f.vertical == RtfCharFormat::Vertical::Super ? QTextCharFormat::AlignSuperScript
                                                                           : QTextCharFormat::AlignSubScript);
    if (f.background.isValid())
        c.setBackground(QColor(f.background.red(), f.background.green(), f.background.blue()));
    return c;
}

RtfCharFormat fromCharFormat(const QTextCharFormat &c, const QFont &defaultFont)
{
    RtfCharFormat f;
    const QStringList families = c.fontFamilies().toStringList();
    f.face = !families.isEmpty() ? families.first() : defaultFont.family();
    // The size falls back to the default font's and then to 12, because pointSizeF gives -1 for a
    // font sized in pixels.
    f.pointSize = c.fontPointSize() > 0 ? c.fontPointSize()
                  : defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF()
                                                  : 12;
    // The file knows only bold or not: a weight of 600 counts as bold, 500 does not.
    f.bold = c.fontWeight() >= QFont::DemiBold;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    f.strikeOut = c.fontStrikeOut();
    // A colour is taken only when the format really sets one; text in the view's default colour
    // must not come out with a fixed one.
    if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush) {
        const QColor color = c.foreground().color().toRgb();
        f.color = RtfColor(color.red(), color.green(), color.blue());
    }
    if (c.isAnchor())
        f.link = c.anchorHref();
    if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        f.vertical = RtfCharFormat::Vertical::Super;
    else if (c.verticalAlignment() == QTextCharFormat::AlignSubScript)
        f.vertical = RtfCharFormat::Vertical::Sub;
    if (c.hasProperty(QTextFormat::BackgroundBrush) && c.background().style() != Qt::NoBrush) {
        const QColor color = c.background().color().toRgb();
        f.background = RtfColor(color.red(), color.green(), color.blue());
    }
    return f;
}

// Twips as the document's pixels, 96 to the inch; qreal keeps them exact both ways.
qreal pixels(int twips) { return twips / 15.0; }
// Rounds to the nearest twip, which undoes the division in pixels: 20 twips are 1.333 pixels, and
// 1.333 * 15 rounds to 20 again.
int twips(qreal pixels) { return int(std::lround(pixels * 15)); }

// Read forwards by toBlockFormat and backwards by layoutOf; a kind or type not found here becomes
// a left stop.
const QList<std::pair<RtfTab::Kind, QTextOption::TabType>> kTabKinds{
    {RtfTab::Kind::Left, QTextOption::LeftTab},
    {RtfTab::Kind::Center, QTextOption::CenterTab},
    {RtfTab::Kind::Right, QTextOption::RightTab},
    {RtfTab::Kind::Decimal, QTextOption::DelimiterTab},
};

// Values of zero are not set as properties; layoutOf gets zero back for them, since Qt's getters
// return zero for a missing one.
QTextBlockFormat toBlockFormat(const RtfDocument::Paragraph &paragraph)
{
    QTextBlockFormat block;
    block.setAlignment(toFlag(paragraph.alignment));
    const RtfParagraphLayout &l = paragraph.layout;
    if (l.leftIndent)
        block.setLeftMargin(pixels(l.leftIndent));
    if (l.rightIndent)
        block.setRightMargin(pixels(l.rightIndent));
    if (l.firstIndent)
        block.setTextIndent(pixels(l.firstIndent));
    if (l.spaceBefore)
        block.setTopMargin(pixels(l.spaceBefore));
    if (l.spaceAfter)
        block.setBottomMargin(pixels(l.spaceAfter));
    // Three meanings share one number. A multiple counts 240 as single, so 360 becomes 360 * 100 /
    // 240 = 150 percent; otherwise a positive value is the least height of a line and a negative
    // one its exact height.
    if (l.lineSpacing && l.lineMultiple)
        block.setLineHeight(std::abs(l.lineSpacing) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (l.lineSpacing > 0)
        block.setLineHeight(pixels(l.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (l.lineSpacing < 0)
        block.setLineHeight(pixels(-l.lineSpacing), QTextBlockFormat::FixedHeight);
    // Stops count from the page's margin in a file, from where the first line starts here.
    const int lineStart = l.leftIndent + l.firstIndent;
    // For example, with a left indent of 720 and a first indent of -360 the line starts at 360, so
    // a stop at 1440 is set at 1080 twips, or 72 pixels. layoutOf adds the 360 again.
    QList<QTextOption::Tab> tabs;
    for (const RtfTab &tab : l.tabs) {
        QTextOption::TabType type = QTextOption::LeftTab;
        for (const auto &[kind, qt] : kTabKinds) {
            if (kind == tab.kind)
                type = qt;
        }
        tabs.append(QTextOption::Tab(pixels(tab.position - lineStart), type,
                                     type == QTextOption::DelimiterTab ? QChar('.') : QChar()));
    }
    // A hanging first line tabs to the left indent, as lists and their bullets do; the stop is
    // the file's way of reading the paragraph, not one of its own.
    if (l.firstIndent < 0 && l.leftIndent > 0
        && std::none_of(l.tabs.begin(), l.tabs.end(), [&](const RtfTab &t) { return t.position <= l.leftIndent; })) {
        // It goes in front because layoutOf removes the first stop of a block that has the
        // HangingTab mark. With indents 720 and -360 it lies 720 - 360 = 360 twips from the line's
        // start.
        tabs.prepend(QTextOption::Tab(pixels(l.leftIndent - lineStart), QTextOption::LeftTab));
        block.setProperty(rtfprops::HangingTab, true);
    }
    if (!tabs.isEmpty())
        block.setTabPositions(tabs);
    if (l.list) {
        block.setProperty(rtfprops::ListNumber, l.list);
        block.setProperty(rtfprops::ListLevel, l.listLevel);
    }
    // Table 0 is a valid number, so absence is -1 here and a missing property in the block.
    if (paragraph.keptTable >= 0)
        block.setProperty(rtfprops::KeptTable, paragraph.keptTable);
    return block;
}

// The reverse of toBlockFormat, back in twips, also for blocks the user has changed or added in
// the editor.
RtfParagraphLayout layoutOf(const QTextBlockFormat &block)
{
    RtfParagraphLayout l;
    l.leftIndent = twips(block.leftMargin());
    l.rightIndent = twips(block.rightMargin());
    l.firstIndent = twips(block.textIndent());
    l.spaceBefore = twips(block.topMargin());
    l.spaceAfter = twips(block.bottomMargin());
    switch (block.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A height of 100 percent is ordinary spacing and leaves lineSpacing at zero, so a file
        // that states it outright is read back without it. 150 percent gives 150 * 240 / 100 =
        // 360.
        if (qRound(block.lineHeight()) != 100) {
            l.lineSpacing = int(std::lround(block.lineHeight() * 240 / 100));
            l.lineMultiple = true;
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        l.lineSpacing = twips(block.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        l.lineSpacing = -twips(block.lineHeight());
        break;
    default:
        break;
    }
    // The stop that toBlockFormat added for a hanging line is taken off first; otherwise it would
    // be written as one of the paragraph's own.
    QList<QTextOption::Tab> tabs = block.tabPositions();
    if (block.boolProperty(rtfprops::HangingTab) && !tabs.isEmpty())
        tabs.removeFirst();
    for (const QTextOption::Tab &tab : std::as_const(tabs)) {
        RtfTab t{twips(tab.position) + l.leftIndent + l.firstIndent, RtfTab::Kind::Left};
        for (const auto &[kind, qt] : kTabKinds) {
            if (qt == tab.type)
                t.kind = kind;
        }
        l.tabs.append(t);
    }
    l.list = block.intProperty(rtfprops::ListNumber);
    l.listLevel = block.intProperty(rtfprops::ListLevel);
    return l;
}

// Flattens an envelope and its parents into one list of values, outermost first: the walk goes
// from the inner one outwards and puts each in front. Text keeps its envelopes this way when it is
// moved, copied or split in the editor.
QVariantList envelopeChain(const RtfDocument &rtf, int envelope)
{
    QVariantList chain;
    // The length limit stops the walk after 64 envelopes, so parents that form a loop cannot hold
    // it forever; a parent of -1 ends it in the usual case.
    for (int i = envelope; i >= 0 && i < rtf.envelopes.size() && chain.size() < kEnvelopeFields * 64;
         i = rtf.envelopes.at(i).parent) {
        const RtfDocument::Envelope &e = rtf.envelopes.at(i);
        chain = QVariantList{i, e.prefix, e.closing, e.link, e.unicodeSkip} + chain;
    }
    return chain;
}

QTextCharFormat runFormat(const RtfDocument &rtf, const RtfDocument::Run &run)
{
    QTextCharFormat c = toCharFormat(run.format);
    // Runs outside any envelope get no property, which envelopeOf reads back as -1.
    if (run.envelope >= 0)
        c.setProperty(rtfprops::Envelopes, envelopeChain(rtf, run.envelope));
    return c;
}

// A kept group that shows nothing takes no room.
class KeptObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return {0, 0}; }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

// Kept groups take no room in whatever layout the document has or gets; none is made here, so
// that a document filled without a view is never laid out.
void registerKeptObjects(QTextDocument *document)
{
    // The layout is looked up among the children because documentLayout() would create one. The
    // handler is the layout's child and is deleted with it.
    auto *layout = document->findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly);
    if (layout && !layout->handlerForObject(rtfprops::KeptObject))
        layout->registerHandler(rtfprops::KeptObject, new KeptObjectHandler(layout));
}

void watchForLayout(QTextDocument *document)
{
    registerKeptObjects(document);
    // A document may be filled many times; the mark keeps it to a single connection. Having the
    // document as context, the connection ends with it.
    if (!document->property("pramo_rtf_watched").toBool()) {
        document->setProperty("pramo_rtf_watched", true);
        QObject::connect(document, &QTextDocument::documentLayoutChanged, document,
                         [document] { registerKeptObjects(document); });
    }
}

// Pictures are decoded when first drawn: the layout needs only their sizes.
using PictureTable = QHash<QUrl, std::shared_ptr<const RtfObject>>;

void insertObject(QTextCursor &cursor, const RtfDocument &rtf, const RtfDocument::Run &run, PictureTable &pictures)
{
    const QTextCharFormat base = runFormat(rtf, run);
    if (run.object->picture) {
        // The table grows by one with each picture, so its size gives the next free number: the
        // first is pramo-picture:0, the second pramo-picture:1.
        const QUrl name(kPictureScheme + QLatin1Char(':') + QString::number(pictures.size()));
        pictures.insert(name, run.object);
        QTextImageFormat image;
        image.merge(base);
        image.setName(name.toString());
        const QSize size = rtfPictureShownSize(*run.object);
        image.setWidth(size.width());
        image.setHeight(size.height());
        // The source text of the group rides along with the image, so an untouched picture is
        // written as it was read and not encoded anew.
        image.setProperty(rtfprops::KeptGroup, run.object->rtf);
        cursor.insertImage(image);
        return;
    }
    // A group with nothing to show stands in the text as one object character of the kept type. It
    // can be moved or deleted like a letter, and readDocument finds its source in the property.
    QTextCharFormat kept = base;
    kept.setObjectType(rtfprops::KeptObject);
    kept.setProperty(rtfprops::KeptGroup, run.object->rtf);
    // One is the value readDocument assumes when the property is missing.
    if (run.object->unicodeSkip != 1)
        kept.setProperty(rtfprops::KeptUnicodeSkip, run.object->unicodeSkip);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), kept);
}

// A resource may be held as an image, a pixmap or encoded bytes, depending on who added it; other
// types give a null image.
QImage resourceImage(const QTextDocument *document, const QString &name)
{
    const QVariant v = document->resource(QTextDocument::ImageResource, QUrl(name));
    if (v.userType() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.userType() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.userType() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

// A picture the editor was given (pasted or dropped): written as PNG at the size it is shown.
std::shared_ptr<const RtfObject> newPicture(const QTextDocument *document, const QTextImageFormat &format)
{
    // Returns null when the image cannot be found or encoded, and readDocument then leaves the
    // picture out.
    const QImage image = resourceImage(document, format.name());
    if (image.isNull())
        return nullptr;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return nullptr;
    // The PNG keeps its full pixels, and the shown size goes beside it in twips. An image of 400 x
    // 200 shown at a width and height of 100 x 50 is written with 1500 x 750.
    const int w = format.width() > 0 ? qRound(format.width()) : image.width();
    const int h = format.height() > 0 ? qRound(format.height()) : image.height();
    return std::make_shared<const RtfObject>(RtfObject{rtfPngPictureGroup(png, image.size(), QSize(w * 15, h * 15)), std::nullopt});
}

// The envelopes of a format as the document numbers them, added as first met.
int envelopeOf(const QTextCharFormat &format, RtfDocument &rtf, QList<int> &ids)
{
    // The list runs from the outermost envelope inwards, so each one found or added becomes the
    // parent of the next and the innermost is returned, or -1 for an empty list. ids runs parallel
    // to rtf.envelopes and must grow with it.
    const QVariantList chain = format.property(rtfprops::Envelopes).toList();
    int parent = -1;
    for (qsizetype i = 0; i + kEnvelopeFields <= chain.size(); i += kEnvelopeFields) {
        RtfDocument::Envelope e{chain.at(i + 1).toByteArray(), chain.at(i + 2).toInt(), parent,
                                chain.at(i + 3).toString(), chain.at(i + 4).toInt()};
        const int id = chain.at(i).toInt();
        int found = -1;
        for (qsizetype k = 0; k < rtf.envelopes.size() && found < 0; ++k) {
            // The number alone is not enough, as text from another document may carry the same
            // one; the content alone would join two separate envelopes that happen to look alike.
            if (ids.at(k) == id && rtf.envelopes.at(k) == e)
                found = int(k);
        }
        if (found < 0) {
            rtf.envelopes.append(e);
            ids.append(id);
            found = int(rtf.envelopes.size() - 1);
        }
        parent = found;
    }
    return parent;
}

// The paragraphs [from, end) of a table as rows of cells, each cell its paragraphs.
using TableCells = QList<QList<QList<qsizetype>>>;

// Cells are lists of indexes into rtf.paragraphs. If paragraph 5 ends nothing, 6 ends a cell and 7
// ends a cell and the row, the result is one row of {5, 6} and {7}.
TableCells tableCells(const RtfDocument &rtf, qsizetype from, qsizetype end)
{
    TableCells rows(1);
    QList<qsizetype> cell;
    for (qsizetype i = from; i < end; ++i) {
        const RtfDocument::Paragraph &paragraph = rtf.paragraphs.at(i);
        cell.append(i);
        if (!paragraph.endsCell)
            continue;
        rows.last().append(cell);
        cell.clear();
        // A new row is opened only while paragraphs remain, so the table does not end in an empty
        // one.
        if (paragraph.row >= 0 && i + 1 < end)
            rows.append(QList<QList<qsizetype>>());
    }
    return rows;
}

// A cell's border on each side as the file gave it; a side without one shows none.
void setCellBorders(QTextTableCellFormat &format, const std::array<int, 4> &borders)
{
    using Side = RtfTableRow::Cell::Side;
    const auto style = [&](Side side) {
        return borders[side] > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    };
    // The width is set even when it is zero: cellBorders takes the presence of the top border as
    // the sign that the cell has borders of its own.
    format.setTopBorder(pixels(borders[Side::Top]));
    format.setTopBorderStyle(style(Side::Top));
    format.setLeftBorder(pixels(borders[Side::Left]));
    format.setLeftBorderStyle(style(Side::Left));
    format.setBottomBorder(pixels(borders[Side::Bottom]));
    format.setBottomBorderStyle(style(Side::Bottom));
    format.setRightBorder(pixels(borders[Side::Right]));
    format.setRightBorderStyle(style(Side::Right));
    format.setBorderBrush(Qt::black);
}

// A cell the editor made has the table's border on every side.
std::array<int, 4> cellBorders(const QTextTableCellFormat &cell, const QTextTableFormat &table)
{
    if (!cell.hasProperty(QTextFormat::TableCellTopBorder))
        return {twips(table.border()), twips(table.border()), twips(table.border()), twips(table.border())};
    // The order must be that of the Side values by which setCellBorders indexes the array.
    return {twips(cell.topBorder()), twips(cell.leftBorder()), twips(cell.bottomBorder()), twips(cell.rightBorder())};
}

template<typename InsertParagraph>
void insertTable(QTextCursor &cursor, const RtfDocument &rtf, qsizetype from, qsizetype end,
                 InsertParagraph &insertParagraph, bool &first)
{
    // Qt's table has one grid for all its rows, while the file defines each row apart. The widest
    // definition therefore gives the margin, padding and column widths, and the strongest border
    // found in any row gives the table's border.
    const TableCells rows = tableCells(rtf, from, end);
    qsizetype columns = 1;
    const RtfTableRow *widest = nullptr;
    int border = 0;
    for (qsizetype i = from; i < end; ++i) {
        const int row = rtf.paragraphs.at(i).row;
        if (row < 0 || row >= rtf.rows.size())
            continue;
        const RtfTableRow &definition = rtf.rows.at(row);
        if (!widest || definition.cells.size() > widest->cells.size())
            widest = &definition;
        for (const RtfTableRow::Cell &c : definition.cells)
            border = std::max(border, *std::max_element(c.borders.begin(), c.borders.end()));
    }
    for (const auto &row : rows)
        columns = std::max(columns, row.size());

    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    // A thin border is raised to one pixel: 10 twips would be 0.67.
    format.setBorder(border > 0 ? std::max(1.0, pixels(border)) : 0);
    format.setBorderBrush(Qt::black);
    if (widest) {
        format.setLeftMargin(pixels(std::max(0, widest->left)));
        format.setCellPadding(pixels(widest->gap));
        QList<QTextLength> widths;
        // Cells are given by their right edges, so a width is the distance from the edge before.
        // With left at 0 and edges at 2000 and 5000 the columns get 2000 and 3000 twips. An edge
        // that does not advance still leaves 15 twips, one pixel.
        int left = widest->left;
        for (const RtfTableRow::Cell &c : widest->cells) {
            widths.append(QTextLength(QTextLength::FixedLength, pixels(std::max(c.right - left, 15))));
            left = std::max(left, c.right);
        }
        // Columns beyond the widest definition get an inch, the same width rowDefinition assumes
        // for a column without a fixed one.
        while (widths.size() < columns)
            widths.append(QTextLength(QTextLength::FixedLength, pixels(1440)));
        format.setColumnWidthConstraints(widths);
    }
    QTextTable *table = cursor.insertTable(int(rows.size()), int(columns), format);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The row's definition is named by the paragraph that ends the row, which is the last one
        // of its last cell.
        const qsizetype lastParagraph = rows.at(r).isEmpty() ? -1 : rows.at(r).last().last();
        const int definition = lastParagraph >= 0 ? rtf.paragraphs.at(lastParagraph).row : -1;
        for (qsizetype c = 0; c < rows.at(r).size(); ++c) {
            QTextTableCell cell = table->cellAt(int(r), int(c));
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            if (definition >= 0 && definition < rtf.rows.size() && c < rtf.rows.at(definition).cells.size())
                setCellBorders(cellFormat, rtf.rows.at(definition).cells.at(c).borders);
            cell.setFormat(cellFormat);
            // insertParagraph writes through this same cursor, so moving it here sends the text
            // into the cell. A new cell already holds an empty block, and first makes the opening
            // paragraph use it instead of adding another.
            cursor = cell.firstCursorPosition();
            first = true;
            for (const qsizetype p : rows.at(r).at(c))
                insertParagraph(rtf.paragraphs.at(p));
        }
        // A row of fewer cells: its last one spans the rest, so that it keeps its count.
        if (!rows.at(r).isEmpty() && rows.at(r).size() < columns)
            table->mergeCells(int(r), int(rows.at(r).size() - 1), 1, int(columns - rows.at(r).size() + 1));
    }
    // Leaves the table for the block that follows it, where filling goes on.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

// The definition of a row as the table now lays it out.
RtfTableRow rowDefinition(const QTextTable *table, int row)
{
    const QTextTableFormat format = table->format();
    RtfTableRow definition;
    definition.left = twips(format.leftMargin());
    definition.gap = twips(format.cellPadding());
    const QList<QTextLength> widths = format.columnWidthConstraints();
    // Turns column widths back into right edges by adding them up from the left margin: 2000 and
    // 3000 give edges at 2000 and 5000, and one cell spanning both gives 5000 alone.
    int right = definition.left;
    int column = 0;
    for (int c = 0; c < table->columns();) {
        const QTextTableCell cell = table->cellAt(row, c);
        const int span = std::max(1, cell.columnSpan());
        for (; column < c + span; ++column) {
            const QTextLength width = column < widths.size() ? widths.at(column) : QTextLength();
            right += width.type() == QTextLength::FixedLength ? std::max(15, twips(width.rawValue())) : 1440;
        }
        // A cell reaching down from a row above takes up width here but is defined in the row
        // where it starts.
        if (cell.row() == row) {
            definition.cells.append(RtfTableRow::Cell{right, cellBorders(cell.format().toTableCellFormat(), format)});
        }
        c += span;
    }
    return definition;
}

// Where a block stands in a table: whether it ends its cell, and the row it ends, if any.
void placeInTable(const QTextBlock &block, RtfDocument::Paragraph &paragraph, RtfDocument &rtf)
{
    const QTextTable *table = QTextCursor(block).currentTable();
    if (!table)
        return;
    paragraph.inTable = true;
    const QTextTableCell cell = table->cellAt(block.position());
    // Only the last block of a cell ends it; the paragraphs before it are marked as in the table
    // and no more.
    if (!cell.isValid() || cell.lastCursorPosition().block() != block)
        return;
    paragraph.endsCell = true;
    // The row ends with the last cell that starts in it.
    const int row = cell.row();
    // The search goes from the right and passes over cells that began in a higher row. The first
    // one that starts in this row is its last, so a definition is added once for a row.
    for (int c = table->columns() - 1; c >= 0; --c) {
        const QTextTableCell last = table->cellAt(row, c);
        if (last.row() != row)
            continue;
        if (last == cell) {
            paragraph.row = int(rtf.rows.size());
            rtf.rows.append(rowDefinition(table, row));
        }
        break;
    }
}

// The blocks a document holds around its tables that no paragraph of the file stands for.
bool besideTable(const QTextBlock &block)
{
    // A block's length counts its separator, so 1 means empty. As soon as something is typed
    // there, the block is a paragraph like the others.
    if (block.length() > 1 || QTextCursor(block).currentTable())
        return false;
    // The mark stays on the block when the table after it is deleted, so the table is looked for
    // again; without it the empty line counts as the user's own.
    if (block.blockFormat().boolProperty(rtfprops::BeforeTable))
        return block.next().isValid() && QTextCursor(block.next()).currentTable();
    return !block.next().isValid() && block.previous().isValid() && QTextCursor(block.previous()).currentTable();
}

// What an edit changes in a paragraph; where the envelopes of its runs are numbered is not.
RtfDocument::Paragraph comparable(RtfDocument::Paragraph paragraph)
{
    // Envelopes are numbered in the order they are met, so an edit far above a table would shift
    // the numbers in it and make it look changed.
    for (RtfDocument::Run &run : paragraph.runs)
        run.envelope = -1;
    return paragraph;
}

// The kept tables written as the file had them: those whose paragraphs stand together as they
// were read. Any other paragraph that names one (a copy, a line split off) is text of its own;
// edited gets the tables whose paragraphs were changed.
void resolveKeptTables(const QTextDocument *document, RtfDocument &rtf, QList<int> *edited)
{
    const QList<rtfkept::Table> kept = document->property(kKeptTables).value<QList<rtfkept::Table>>();
    QList<RtfDocument::Paragraph> &paragraphs = rtf.paragraphs;
    for (qsizetype k = 0; k < kept.size(); ++k) {
        // Appended even when it will not be used, so that the keptTable numbers of the paragraphs
        // stay valid indexes.
        rtf.keptTables.append(kept.at(k).table);
        const QList<RtfDocument::Paragraph> &original = kept.at(k).paragraphs;
        const qsizetype n = original.size();
        qsizetype found = -1;
        bool named = false;
        for (qsizetype i = 0; i < paragraphs.size() && found < 0; ++i) {
            if (paragraphs.at(i).keptTable != k)
                continue;
            named = true;
            // A dropped table is never matched again, and neither is one whose paragraphs would
            // run past the end.
            if (kept.at(k).dropped || i + n > paragraphs.size())
                continue;
            bool same = true;
            for (qsizetype j = 0; j < n && same; ++j)
                same = comparable(paragraphs.at(i + j)) == original.at(j);
            if (same)
                found = i;
        }
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            // The first match keeps its number and the rest lose theirs. For a table of 3
            // paragraphs found at 4, those at 4 to 6 stay; with no match at all, each paragraph
            // naming the table becomes plain text.
            if (paragraphs.at(i).keptTable == k && (i < found || i >= found + n || found < 0))
                paragraphs[i].keptTable = -1;
        }
        // A table that no paragraph names any more was deleted whole, which does not count as an
        // edit.
        if (edited && named && found < 0 && !kept.at(k).dropped)
            edited->append(int(k));
    }
}

// Declared ahead because fillTextDocument reads its own result back.
RtfDocument readDocument(const QTextDocument *document);

} // namespace

RtfReadStatus loadRtfIntoDocument(const QByteArray &rtf, QTextDocument *document)
{
    const RtfReadResult result = readRtf(rtf);
    // The document is replaced by whatever was read, whatever the status says; the caller judges
    // the status afterwards.
    fillTextDocument(result.document, document);
    return result.status;
}

QByteArray documentToRtf(const QTextDocument *document)
{
    return writeRtf(rtfDocumentFromTextDocument(document));
}

void fillTextDocument(const RtfDocument &rtf, QTextDocument *document)
{
    // Undo is off while filling, so the user cannot undo the loading itself; the former setting
    // returns at the end.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    document->setProperty(kHead, QVariant::fromValue(rtf.head));
    document->setProperty(kFlattened, rtf.head.tables);
    auto pictures = std::make_shared<PictureTable>();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    auto insertParagraph = [&](const RtfDocument::Paragraph &paragraph) {
        // The paragraph must be passed as the element of rtf.paragraphs itself, because the last
        // one is recognised by its address. If that one was never ended, no block is added and its
        // runs join the block before.
        const QTextBlockFormat block = toBlockFormat(paragraph);
        // What a file holds after its last paragraph ends stays with that paragraph.
        if (first)
            cursor.setBlockFormat(block);
        else if (paragraph.ended || &paragraph != &rtf.paragraphs.last())
            cursor.insertBlock(block);
        first = false;
        for (const RtfDocument::Run &run : paragraph.runs) {
            if (run.object)
                insertObject(cursor, rtf, run, *pictures);
            else
                cursor.insertText(run.text, runFormat(rtf, run));
        }
    };
    for (qsizetype i = 0; i < rtf.paragraphs.size();) {
        if (!rtf.paragraphs.at(i).inTable) {
            insertParagraph(rtf.paragraphs.at(i++));
            continue;
        }
        // Neighbouring table paragraphs are gathered into one table, up to the first paragraph
        // outside.
        qsizetype end = i;
        while (end < rtf.paragraphs.size() && rtf.paragraphs.at(end).inTable)
            ++end;
        // A table at the very start leaves an empty block ahead of it that the file does not have;
        // the mark lets besideTable leave it out when reading.
        if (cursor.position() == 0) {
            QTextBlockFormat before = cursor.blockFormat();
            before.setProperty(rtfprops::BeforeTable, true);
            cursor.setBlockFormat(before);
        }
        insertTable(cursor, rtf, i, end, insertParagraph, first);
        i = end;
        first = true;  // the block after the table is there already
    }
    cursor.endEditBlock();
    // An invalid value removes the property, so tables from an earlier fill cannot be matched
    // against this text.
    document->setProperty(kKeptTables, QVariant());
    if (!rtf.keptTables.isEmpty()) {
        QList<rtfkept::Table> kept;
        for (const RtfDocument::KeptTable &table : rtf.keptTables)
            kept.append({table, {}, false});
        // The reference is read back from the document and not taken from the file, since the way
        // through Qt's formats changes some values, such as a line spacing of 100 percent.
        // Compared with the file's own paragraphs, an untouched table could look edited.
        for (const RtfDocument::Paragraph &paragraph : readDocument(document).paragraphs) {
            if (paragraph.keptTable >= 0 && paragraph.keptTable < kept.size())
                kept[paragraph.keptTable].paragraphs.append(comparable(paragraph));
        }
        document->setProperty(kKeptTables, QVariant::fromValue(kept));
    }
    watchForLayout(document);
    // The lambda shares ownership of the picture table, which thus lives as long as the provider.
    // An unknown name gives an invalid value.
    document->setResourceProvider([pictures](const QUrl &name) -> QVariant {
        const auto it = pictures->constFind(name);
        if (it == pictures->cend())
            return {};
        return rtfPictureImage(**it);
    });
    document->setUndoRedoEnabled(undo);
}

RtfDocument rtfDocumentFromTextDocument(const QTextDocument *document)
{
    RtfDocument rtf = readDocument(document);
    // Without kept tables the reading is final; otherwise the numbers in the paragraphs are only
    // claims, which still have to be checked.
    if (document->property(kKeptTables).isValid())
        resolveKeptTables(document, rtf, nullptr);
    return rtf;
}

namespace {

// The document's paragraphs, each naming the kept table it was read from.
RtfDocument readDocument(const QTextDocument *document)
{
    RtfDocument rtf;
    const QVariant head = document->property(kHead);
    // A document that was never filled here has no head and keeps the default one.
    if (head.canConvert<RtfDocument::Head>())
        rtf.head = head.value<RtfDocument::Head>();
    QList<int> ids;
    const QFont defaultFont = document->defaultFont();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (besideTable(block))
            continue;
        RtfDocument::Paragraph paragraph;
        placeInTable(block, paragraph, rtf);
        const QVariant kept = block.blockFormat().property(rtfprops::KeptTable);
        // A missing property would convert to 0, which is a real table number, so its presence is
        // tested first.
        paragraph.keptTable = kept.isValid() ? kept.toInt() : -1;
        paragraph.alignment = fromFlag(block.blockFormat().alignment());
        paragraph.layout = layoutOf(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat charFormat = fragment.charFormat();
            const RtfCharFormat format = fromCharFormat(charFormat, defaultFont);
            const int envelope = envelopeOf(charFormat, rtf, ids);
            const QString text = fragment.text();
            auto addText = [&](QStringView piece) {
                if (piece.isEmpty())
                    return;
                QList<RtfDocument::Run> &runs = paragraph.runs;
                // Neighbouring pieces with the same format and envelope become one run, since Qt
                // may split text on differences that the file format does not carry. A run with an
                // object is not extended.
                if (!runs.isEmpty() && !runs.last().object && runs.last().format == format && runs.last().envelope == envelope)
                    runs.last().text += piece;
                else
                    runs.append({piece.toString(), format, envelope});
            };
            // Objects are single characters within a fragment, and several alike may share one.
            // Text before, between and after them is cut out in turn: "ab", object, "cd" gives
            // three runs.
            qsizetype from = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i) != QChar::ObjectReplacementCharacter)
                    continue;
                addText(QStringView(text).sliced(from, i - from));
                from = i + 1;
                std::shared_ptr<const RtfObject> object;
                const QByteArray kept = charFormat.property(rtfprops::KeptGroup).toByteArray();
                // Source text kept from the file comes first, so a picture read from a file goes
                // back unchanged; only an image without it is encoded as new. An object character
                // that yields neither is left out.
                if (!kept.isEmpty()) {
                    const int skip = charFormat.intProperty(rtfprops::KeptUnicodeSkip);
                    object = std::make_shared<const RtfObject>(RtfObject{kept, std::nullopt, skip > 0 ? skip : 1});
                }
                else if (charFormat.isImageFormat())
                    object = newPicture(document, charFormat.toImageFormat());
                if (object)
                    paragraph.runs.append({QString(), format, envelope, object});
            }
            addText(QStringView(text).sliced(from));
        }
        rtf.paragraphs.append(paragraph);
    }
    return rtf;
}

// The kept tables edited since the document was filled, and not yet given up.
QList<int> editedKeptTables(const QTextDocument *document)
{
    QList<int> edited;
    if (document->property(kKeptTables).isValid()) {
        // Works on a reading of its own that is thrown away, because resolving changes the
        // paragraphs. The whole document is walked, so a call costs as much as a write does.
        RtfDocument rtf = readDocument(document);
        resolveKeptTables(document, rtf, &edited);
    }
    return edited;
}

} // namespace


bool flattensTables(const QTextDocument *document)
{
    // The stored flag is tested first, which spares the walk through the document when the file
    // already had such tables.
    return document->property(kFlattened).toBool() || !editedKeptTables(document).isEmpty();
}

void forgetFlattenedTables(QTextDocument *document)
{
    document->setProperty(kFlattened, false);
    // The numbers found are indexes into the list fetched below, as both come from the same
    // property.
    const QList<int> edited = editedKeptTables(document);
    if (edited.isEmpty())
        return;
    QList<rtfkept::Table> kept = document->property(kKeptTables).value<QList<rtfkept::Table>>();
    for (const int k : edited)
        kept[k].dropped = true;
    document->setProperty(kKeptTables, QVariant::fromValue(kept));
}

#include "rtf_text_document.moc"
