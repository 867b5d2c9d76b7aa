/*
 * Builds an RtfDocument from the parser's callbacks: text collects in one pending paragraph, and
 * each paragraph end moves that into the document, so text gets there only once an end follows it.
 */
#include "formats/rtf_reader.h"

#include "formats/rtf_parser.h"

namespace {

class DocumentSink : public RtfSink {
public:
    explicit DocumentSink(RtfDocument &document) : m_document(document) {}

    void text(std::u16string_view text, const RtfCharFormat &format) override
    {
        const QStringView piece(text.data(), qsizetype(text.size()));
        QList<RtfDocument::Run> &runs = m_paragraph.runs;
        // Joins equal neighbours, so "ab" then "c" in one format become the single run "abc".
        if (!runs.isEmpty() && runs.last().format == format)
            runs.last().text.append(piece);
        else
            runs.append(RtfDocument::Run{piece.toString(), format});
    }

    void paragraphEnd(RtfDocument::Alignment alignment) override
    {
        m_paragraph.alignment = alignment;
        m_document.paragraphs.append(std::move(m_paragraph));
        // The move leaves the runs unspecified, so start afresh.
        m_paragraph = {};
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
