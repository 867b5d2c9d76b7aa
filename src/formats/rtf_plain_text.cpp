#include "formats/rtf_plain_text.h"

#include "formats/rtf_parser.h"

namespace {

class PlainTextSink : public RtfSink {
public:
    explicit PlainTextSink(QString &out) : m_out(out) {}

    void text(std::u16string_view text, const RtfCharFormat &) override
    {
        m_out.append(QStringView(text.data(), qsizetype(text.size())));
    }

    void paragraphEnd(RtfDocument::Alignment) override { m_out.append(u'\n'); }

private:
    QString &m_out;
};

} // namespace

RtfPlainTextResult rtfToPlainText(const QByteArray &rtf)
{
    RtfPlainTextResult result;
    result.text.reserve(rtf.size() / 4);
    PlainTextSink sink(result.text);
    result.status = RtfParser(sink, RtfParser::Mode::PlainText).parse(rtf);
    return result;
}
