// Lays out a help document written in Markdown and prints it to a PDF file, so the help ships as
// text sources and is made at build time. Pictures are taken relative to the source file and
// shown with their caption (the text in "![caption](file.png)"). The pages are laid out here, so
// that no heading stays alone at the bottom of a page, and the finished file gets a bookmark for
// every section and a link for every "(раздел N)" / "(section N)" to that section.
#include "pdf_navigation.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextStream>
#include <QUrl>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kResolution = 300;
// A screenshot is made no wider than the text column of the page (in the document's pixels).
constexpr int kPictureWidth = 480;
// Marks a block that must stay on one page with the next one: a heading, a picture and its
// caption.
constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;
const QColor kLinkColor(0x1f, 0x4d, 0x86);

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool fail(const QString &text)
{
    err() << "help_pdf: " << text << '\n';
    return false;
}

void keepWithNext(QTextBlock block)
{
    QTextCursor cursor(block);
    QTextBlockFormat format;
    format.setProperty(kKeepWithNext, true);
    cursor.mergeBlockFormat(format);
}

bool keepsWithNext(const QTextBlock &block)
{
    return block.blockFormat().headingLevel() > 0 || block.blockFormat().boolProperty(kKeepWithNext);
}

// Every picture no wider than the column, and centred above its caption.
void placePictures(QTextDocument &document)
{
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    }
    // From the end, so that an inserted caption moves no picture still to come.
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        QTextImageFormat image = it->format;
        const QImage picture = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        if (picture.width() > kPictureWidth) {
            image.setWidth(kPictureWidth);
            image.setHeight(double(picture.height()) * kPictureWidth / picture.width());
            QTextCursor cursor(&document);
            cursor.setPosition(it->position);
            cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
        const QString caption = image.property(QTextFormat::ImageAltText).toString().trimmed();
        QTextCursor cursor(&document);
        cursor.setPosition(it->position);
        QTextBlockFormat centred = cursor.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        if (caption.isEmpty())
            continue;
        keepWithNext(cursor.block());
        cursor.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat captionBlock;
        captionBlock.setAlignment(Qt::AlignHCenter);
        captionBlock.setTopMargin(4);
        captionBlock.setBottomMargin(12);
        QTextCharFormat captionText;
        captionText.setFontItalic(true);
        captionText.setFontPointSize(9.5);
        captionText.setForeground(QColor(0x44, 0x44, 0x44));
        cursor.insertBlock(captionBlock, captionText);
        cursor.insertText(caption);
    }
}

// Where a document position lies once laid out in pages of a given height.
class Pages {
public:
    Pages(const QTextDocument &document, double height) : m_document(document), m_height(height) {}

    int pageOf(double y) const { return int(std::floor(y / m_height)); }
    double onPage(double y) const { return y - pageOf(y) * m_height; }
    double firstLineTop(const QTextBlock &block) const
    {
        const QTextLayout *layout = block.layout();
        const double top = m_document.documentLayout()->blockBoundingRect(block).top();
        return layout && layout->lineCount() > 0 ? layout->position().y() + layout->lineAt(0).y() : top;
    }

private:
    const QTextDocument &m_document;
    double m_height;
};

// The layout goes on in steps from the event loop, which this tool never runs; asking where the
// last block lies lays it all out now.
void layOutWhole(QTextDocument &document)
{
    document.documentLayout()->blockBoundingRect(document.lastBlock());
}

// A heading or a captioned picture that would end a page alone begins the next one instead. Each
// move can strand the block before it, so the pass runs again until nothing moves.
void keepBlocksWithTheirNext(QTextDocument &document, const Pages &pages)
{
    for (int pass = 0; pass < 1000; ++pass) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            const QTextBlock next = block.next();
            if (!keepsWithNext(block) || !next.isValid())
                continue;
            const double top = pages.firstLineTop(block);
            if (pages.pageOf(top) == pages.pageOf(pages.firstLineTop(next)))
                continue;
            // At the top of its page already: moving it would only leave an empty page.
            if (pages.onPage(top) < 1 || (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
                continue;
            QTextCursor cursor(block);
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.mergeBlockFormat(format);
            // A change in place is laid out only in part; the whole is laid out again.
            document.setPageSize(document.pageSize());
            layOutWhole(document);
            moved = true;
        }
        if (!moved)
            return;
    }
}

struct Heading {
    QTextBlock block;
    QString number; // "6", "3.1"; empty for a heading without one
};

std::vector<Heading> headings(const QTextDocument &document)
{
    static const QRegularExpression numbered(QStringLiteral("^(\\d+(?:\\.\\d+)*)\\.?\\s"));
    std::vector<Heading> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() <= 0)
            continue;
        const QRegularExpressionMatch m = numbered.match(block.text());
        found.push_back({block, m.hasMatch() ? m.captured(1) : QString()});
    }
    return found;
}

struct Reference {
    QTextBlock block;
    int start; // in the block
    int length;
    QString number;
};

// "(раздел 6)", "(section 3.1)": the words inside the brackets become the link.
std::vector<Reference> references(const QTextDocument &document)
{
    static const QRegularExpression re(QStringLiteral("\\(((?:раздел|section) (\\d+(?:\\.\\d+)*))\\)"));
    std::vector<Reference> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QRegularExpressionMatch &m : re.globalMatch(block.text()))
            found.push_back({block, int(m.capturedStart(1)), int(m.capturedLength(1)), m.captured(2)});
    }
    return found;
}

void colourReferences(QTextDocument &document, const std::vector<Reference> &refs)
{
    for (const Reference &r : refs) {
        QTextCursor cursor(&document);
        cursor.setPosition(r.block.position() + r.start);
        cursor.setPosition(r.block.position() + r.start + r.length, QTextCursor::KeepAnchor);
        QTextCharFormat link;
        link.setForeground(kLinkColor);
        cursor.mergeCharFormat(link);
    }
}

// From the layout's pixels to the PDF's points on the page.
class PageSpace {
public:
    PageSpace(const QPageLayout &layout, const Pages &pages) : m_pages(pages)
    {
        const QRectF paint = layout.paintRectPoints();
        m_left = paint.left();
        m_top = paint.top();
        m_height = layout.fullRectPoints().height();
    }

    PdfPlace place(double x, double y) const
    {
        return {m_pages.pageOf(y), QPointF(m_left + x * kScale, m_height - (m_top + m_pages.onPage(y) * kScale))};
    }
    // On the page of the area's top, even where a line's leading reaches past the page's foot.
    QRectF area(const QRectF &r) const
    {
        const QPointF top = place(r.left(), r.top()).point;
        return QRectF(top.x(), top.y() - r.height() * kScale, r.width() * kScale, r.height() * kScale);
    }

private:
    static constexpr double kScale = 72.0 / kResolution;
    const Pages &m_pages;
    double m_left = 0;
    double m_top = 0;
    double m_height = 0;
};

std::optional<QList<PdfLink>> links(const std::vector<Reference> &refs, const std::vector<Heading> &heads,
                                    const Pages &pages, const PageSpace &space)
{
    QList<PdfLink> made;
    for (const Reference &r : refs) {
        const auto head = std::find_if(heads.begin(), heads.end(), [&](const Heading &h) { return h.number == r.number; });
        if (head == heads.end()) {
            fail(QStringLiteral("\"%1\" names no section of the document").arg(r.block.text().mid(r.start, r.length)));
            return std::nullopt;
        }
        const PdfPlace target = space.place(0, pages.firstLineTop(head->block));
        const QTextLayout *layout = r.block.layout();
        // One area on each line the words take.
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int from = std::max(r.start, line.textStart());
            const int to = std::min(r.start + r.length, line.textStart() + line.textLength());
            if (from >= to)
                continue;
            const double left = line.cursorToX(from);
            const double right = line.cursorToX(to);
            const QPointF origin = layout->position();
            const QRectF box(origin.x() + left, origin.y() + line.y(), right - left, line.height());
            made << PdfLink{pages.pageOf(box.top()), space.area(box), target};
        }
    }
    return made;
}

QList<PdfBookmark> bookmarks(const std::vector<Heading> &heads, const Pages &pages, const PageSpace &space)
{
    QList<PdfBookmark> made;
    for (const Heading &h : heads) {
        // The title at the top is the document's own, which viewers show anyway.
        if (h.block == h.block.document()->begin() && h.block.blockFormat().headingLevel() == 1)
            continue;
        made << PdfBookmark{h.block.text(), h.block.blockFormat().headingLevel(), space.place(0, pages.firstLineTop(h.block))};
    }
    return made;
}

bool loadSource(QTextDocument &document, const QString &sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(sourcePath).absolutePath() + QLatin1Char('/')));
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    // The pictures beside the source, handed over by the names the text gives them.
    const QDir folder = QFileInfo(sourcePath).absoluteDir();
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QImage picture(folder.filePath(name));
        if (picture.isNull())
            return fail(QStringLiteral("cannot read %1").arg(folder.filePath(name)));
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        document.addResource(QTextDocument::ImageResource, document.baseUrl().resolved(QUrl(name)), picture);
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err() << "usage: help_pdf SOURCE.md OUTPUT.pdf TITLE\n";
        return 2;
    }
    const QString output = args.at(2);
    QTextDocument document;
    if (!loadSource(document, args.at(1)))
        return 1;
    placePictures(document);

    const QPageLayout pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                 QPageLayout::Millimeter);
    QList<PdfBookmark> marks;
    QList<PdfLink> madeLinks;
    {
        auto pdf = std::make_unique<QPdfWriter>(output);
        pdf->setTitle(args.at(3));
        pdf->setCreator(QStringLiteral("Pramo#"));
        pdf->setResolution(kResolution);
        pdf->setPageLayout(pageLayout);

        // Laid out for the page itself, so that what is measured here is what is printed. Every
        // change of the text comes before the page size: that starts the layout, and later
        // changes would be laid out only in part.
        document.documentLayout()->setPaintDevice(pdf.get());
        document.setDocumentMargin(0);
        const QFont footerFont(QStringLiteral("Liberation Sans"), 9);
        const double footer = QFontMetricsF(footerFont, pdf.get()).height() * 2.5;
        const QSizeF body(pdf->width(), pdf->height() - footer);
        const std::vector<Reference> refs = references(document);
        colourReferences(document, refs);
        document.setPageSize(body);
        layOutWhole(document);
        const Pages pages(document, body.height());
        keepBlocksWithTheirNext(document, pages);
        // Every measure below needs the whole document laid out.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (!block.text().isEmpty() && (!block.layout() || block.layout()->lineCount() == 0)) {
                fail(QStringLiteral("the document was not laid out whole"));
                return 1;
            }
        }

        const PageSpace space(pageLayout, pages);
        const std::vector<Heading> heads = headings(document);
        marks = bookmarks(heads, pages, space);
        const std::optional<QList<PdfLink>> found = links(refs, heads, pages, space);
        if (!found)
            return 1;
        madeLinks = *found;

        QPainter painter(pdf.get());
        const int count = document.pageCount();
        for (int page = 0; page < count; ++page) {
            if (page > 0)
                pdf->newPage();
            painter.save();
            painter.translate(0, -page * body.height());
            document.drawContents(&painter, QRectF(0, page * body.height(), body.width(), body.height()));
            painter.restore();
            painter.setFont(footerFont);
            painter.setPen(QColor(0x66, 0x66, 0x66));
            painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                             QString::number(page + 1));
        }
        if (!painter.end()) {
            fail(QStringLiteral("cannot write %1").arg(output));
            return 1;
        }
    }

    QFile written(output);
    if (!written.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read back %1").arg(output));
        return 1;
    }
    QByteArray pdf = written.readAll();
    written.close();
    const QString problem = addPdfNavigation(pdf, marks, madeLinks);
    if (!problem.isEmpty()) {
        fail(QStringLiteral("%1: %2").arg(output, problem));
        return 1;
    }
    return writeFile(output, pdf) ? 0 : 1;
}
