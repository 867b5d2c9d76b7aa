#include "formats/rtf_plain_text.h"

#include "formats/rtf_parser.h"

namespace {

class PlainTextSink : public RtfSink {
public:
    explicit PlainTextSink(QString &out) : m_out(out) {}

    void text(std::u16string_view text, const RtfCharFormat &, int) override
    {
        m_out.append(QStringView(text.data(), qsizetype(text.size())));
    }

    void paragraphEnd(RtfDocument::Alignment) override { m_out.append(u'\n'); }

private:
    QString &m_out;
};

// Hands the text on whenever a piece is full. The parser never ends a run inside a surrogate
// pair (a lone half is read as U+FFFD), so a piece always ends on a whole character.
class PieceSink : public RtfSink {
public:
    explicit PieceSink(const std::function<void(QStringView)> &take) : m_take(take) { m_piece.reserve(kPiece + 1024); }

    void text(std::u16string_view text, const RtfCharFormat &, int) override
    {
        m_piece.append(QStringView(text.data(), qsizetype(text.size())));
        if (m_piece.size() >= kPiece)
            handOn();
    }

    void paragraphEnd(RtfDocument::Alignment) override { m_piece.append(u'\n'); }

    void handOn()
    {
        if (!m_piece.isEmpty())
            m_take(m_piece);
        m_piece.clear();
    }

private:
    static constexpr qsizetype kPiece = 64 * 1024;
    const std::function<void(QStringView)> &m_take;
    QString m_piece;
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

RtfReadStatus rtfToPlainText(const QByteArray &rtf, const std::function<void(QStringView)> &take)
{
    PieceSink sink(take);
    const RtfReadStatus status = RtfParser(sink, RtfParser::Mode::PlainText).parse(rtf);
    sink.handOn();
    return status;
}
