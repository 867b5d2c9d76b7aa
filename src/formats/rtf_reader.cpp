#include "formats/rtf_reader.h"

#include "formats/rtf_parser.h"

namespace {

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

    void paragraphLayout(const RtfParagraphLayout &layout) override { m_paragraph.layout = layout; }

    void paragraphEnd(RtfDocument::Alignment alignment) override
    {
        m_paragraph.alignment = alignment;
        m_document.paragraphs.append(std::move(m_paragraph));
        m_paragraph = {};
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

    void headerGroup(QByteArray group) override { m_document.head.groups.append(std::move(group)); }

    void openParagraphEnd(RtfDocument::Alignment) override
    {
        // Ending no line, it has no format of its own.
        paragraphEnd(RtfDocument::Alignment::Left);
        m_document.paragraphs.last().ended = false;
    }

    void head(RtfDocument::Head head) override
    {
        head.groups = std::move(m_document.head.groups);
        m_document.head = std::move(head);
    }

private:
    RtfDocument &m_document;
    RtfDocument::Paragraph m_paragraph;
};

} // namespace

RtfReadResult readRtf(const QByteArray &rtf)
{
    RtfReadResult result;
    DocumentSink sink(result.document);
    result.status = RtfParser(sink, RtfParser::Mode::Formatted).parse(rtf);
    return result;
}
