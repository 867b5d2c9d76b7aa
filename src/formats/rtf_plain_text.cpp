#include "formats/rtf_plain_text.h"

#include "formats/rtf_parser.h"

#include <algorithm>
#include <memory>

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
// pair (a lone half is read as U+FFFD), so a piece always ends on a whole character. The piece is
// a plain array: growing a QString by every run of a few words cost more than copying them.
class PieceSink : public RtfSink {
public:
    explicit PieceSink(const std::function<void(QStringView)> &take) : m_take(take), m_piece(new char16_t[kPiece]) {}

    void text(std::u16string_view text, const RtfCharFormat &, int) override
    {
        if (text.size() > kPiece - m_used) {
            handOn();
            if (text.size() >= kPiece) {
                m_take(QStringView(text.data(), qsizetype(text.size())));
                return;
            }
        }
        std::copy(text.begin(), text.end(), m_piece.get() + m_used);
        m_used += text.size();
    }

    void paragraphEnd(RtfDocument::Alignment) override
    {
        if (m_used == kPiece)
            handOn();
        m_piece[m_used++] = u'\n';
    }

    void handOn()
    {
        if (m_used > 0)
            m_take(QStringView(m_piece.get(), qsizetype(m_used)));
        m_used = 0;
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    const std::function<void(QStringView)> &m_take;
    std::unique_ptr<char16_t[]> m_piece;
    std::size_t m_used = 0;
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
