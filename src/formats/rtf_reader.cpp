#include "formats/rtf_reader.h"

#include "formats/rtf_parser.h"

#include <algorithm>

namespace {

constexpr int kCellWidth = 1440;  // twips

bool hasText(const RtfDocument::Paragraph &paragraph)
{
    return std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const RtfDocument::Run &run) { return !run.text.isEmpty(); });
}

class DocumentSink : public RtfSink {
public:
    explicit DocumentSink(RtfDocument &document) : m_document(document) {}

    void text(std::u16string_view text, const RtfCharFormat &format, int envelope) override
    {
        const QStringView piece(text.data(), qsizetype(text.size()));
        QList<RtfDocument::Run> &runs = m_paragraph.runs;
        if (!runs.isEmpty() && !runs.last().object && runs.last().format == format && runs.last().envelope == envelope)
            runs.last().text.append(piece);
        else
            runs.append(RtfDocument::Run{piece.toString(), format, envelope, nullptr});
    }

    void paragraphLayout(const RtfParagraphLayout &layout, bool inTable) override
    {
        m_paragraph.layout = layout;
        m_paragraph.inTable = inTable;
    }

    void paragraphEnd(RtfDocument::Alignment alignment) override
    {
        // A row is whole before any other paragraph: one the file left open ends there.
        if (m_paragraph.inTable && m_rowStart < 0)
            m_rowStart = m_document.paragraphs.size();
        else if (!m_paragraph.inTable)
            rowEnd(RtfTableRow{});
        m_paragraph.alignment = alignment;
        m_document.paragraphs.append(std::move(m_paragraph));
        m_paragraph = {};
    }

    void cellEnd(RtfDocument::Alignment alignment, bool byRow) override
    {
        m_paragraph.inTable = true;
        m_paragraph.endsCell = true;
        // Only where there is no text does it change the plain text: no tab stands before it.
        m_paragraph.byRow = byRow && !hasText(m_paragraph);
        paragraphEnd(alignment);
    }

    void rowEnd(const RtfTableRow &definition) override
    {
        if (m_rowStart < 0)
            return;
        QList<RtfDocument::Paragraph> &paragraphs = m_document.paragraphs;
        paragraphs.last().endsCell = true;
        paragraphs.last().row = int(m_document.rows.size());
        qsizetype cells = 0;
        for (qsizetype i = m_rowStart; i < paragraphs.size(); ++i)
            cells += paragraphs.at(i).endsCell ? 1 : 0;
        m_rowStart = -1;
        // As many edges as cells: those the definition lacks follow the last at a common width.
        RtfTableRow row = definition;
        row.cells.resize(cells);
        for (qsizetype i = definition.cells.size(); i < cells; ++i)
            row.cells[i].right = (i > 0 ? row.cells.at(i - 1).right : row.left) + kCellWidth;
        m_document.rows.append(std::move(row));
    }

    void object(RtfObject object, const RtfCharFormat &format, int envelope) override
    {
        // A kept group states its own format; only the link it may stand in is the text's.
        RtfCharFormat linkOnly;
        linkOnly.link = format.link;
        m_paragraph.runs.append(
            RtfDocument::Run{QString(), linkOnly, envelope, std::make_shared<const RtfObject>(std::move(object))});
    }

    void extendObject(QByteArrayView bytes) override
    {
        if (m_paragraph.runs.isEmpty() || !m_paragraph.runs.last().object)
            return;
        auto extended = std::make_shared<RtfObject>(*m_paragraph.runs.last().object);
        extended->rtf.append(bytes);
        m_paragraph.runs.last().object = std::move(extended);
    }

    int envelope(RtfDocument::Envelope envelope) override
    {
        m_document.envelopes.append(std::move(envelope));
        return int(m_document.envelopes.size() - 1);
    }

    void keptTable(RtfDocument::KeptTable table, int first, int end) override
    {
        const int index = int(m_document.keptTables.size());
        m_document.keptTables.append(std::move(table));
        for (qsizetype i = first; i < end && i < m_document.paragraphs.size(); ++i)
            m_document.paragraphs[i].keptTable = index;
    }

    void headerGroup(QByteArray group) override { m_document.head.groups.append(std::move(group)); }

    void openParagraphEnd(RtfDocument::Alignment) override
    {
        // Ending no line, it has no format of its own; after a cell it stands in the row.
        m_paragraph.inTable = rowHasCells();
        paragraphEnd(RtfDocument::Alignment::Left);
        m_document.paragraphs.last().ended = false;
    }

    void head(RtfDocument::Head head) override
    {
        // A row the file leaves open after cells of no text ends no line, as in the plain path.
        QList<RtfDocument::Paragraph> &paragraphs = m_document.paragraphs;
        // Kept groups the file ends with after a cell are on the line of what stands before them.
        if (m_rowStart >= 0 && !paragraphs.last().ended && rowHasCells()) {
            const RtfDocument::Paragraph open = paragraphs.takeLast();
            paragraphs.last().runs += open.runs;
        }
        if (m_rowStart >= 0 && paragraphs.last().endsCell) {
            // Two cell ends make a line, the second writing the tab of the first.
            bool text = false;
            int cells = 0;
            for (qsizetype i = paragraphs.size() - 1; i >= m_rowStart && paragraphs.at(i).endsCell && !text; --i, ++cells)
                text = hasText(paragraphs.at(i));
            paragraphs.last().ended = text || cells > 1;
        } else if (m_rowStart >= 0 && !hasText(paragraphs.last()) && rowHasCells()) {
            // The tab of the cell before never reaches a paragraph of no text after it: the row
            // ends in a cell of its own that ends no line.
            RtfDocument::Paragraph last;
            last.inTable = last.endsCell = true;
            last.ended = false;
            paragraphs.append(last);
        }
        rowEnd(RtfTableRow{});
        head.groups = std::move(m_document.head.groups);
        m_document.head = std::move(head);
    }

private:
    bool rowHasCells() const
    {
        const QList<RtfDocument::Paragraph> &paragraphs = m_document.paragraphs;
        return m_rowStart >= 0
               && std::any_of(paragraphs.begin() + m_rowStart, paragraphs.end(), [](const auto &p) { return p.endsCell; });
    }

    RtfDocument &m_document;
    RtfDocument::Paragraph m_paragraph;
    qsizetype m_rowStart = -1;  // the first paragraph of the row not yet ended
};

} // namespace

RtfReadResult readRtf(const QByteArray &rtf)
{
    RtfReadResult result;
    DocumentSink sink(result.document);
    result.status = RtfParser(sink, RtfParser::Mode::Formatted).parse(rtf);
    return result;
}
