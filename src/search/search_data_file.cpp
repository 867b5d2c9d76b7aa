#include "search/search_data_file.h"

#include "formats/plain_text_file.h"
#include "formats/rtf_plain_text.h"
#include "model/data_kind.h"
#include "platform/safe_file.h"

#include <QStringView>

namespace {

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Whether the UTF-8 bytes of text are certainly absent from the decoded file when they are absent
// from its raw bytes. True for any text the UTF-8 round trip keeps and that holds no U+FFFD (a
// replaced invalid byte may decode to it).
bool rawSearchDecides(const QString &text, const QByteArray &utf8)
{
    return !text.isEmpty() && !text.contains(QChar::ReplacementCharacter)
        && QString::fromUtf8(utf8) == text;
}

std::optional<QString> firstPlainTextLine(const QByteArray &bytes, const QString &text)
{
    const PlainTextFile file = readPlainTextFile(bytes);
    for (const QString &line : file.lines) {
        if (!line.isEmpty() && line.contains(text))
            return line;
    }
    return std::nullopt;
}

// The paragraph that holds the first occurrence of text: with no line break in text, that is the
// first line containing it.
std::optional<QString> firstFormattedTextLine(const QByteArray &bytes, const QString &text)
{
    const QString plain = rtfToPlainText(bytes).text;
    const QStringView all(plain);
    if (text.isEmpty()) {
        for (qsizetype start = 0; start < all.size();) {
            qsizetype end = all.indexOf(u'\n', start);
            if (end < 0)
                end = all.size();
            if (end > start)
                return all.sliced(start, end - start).toString();
            start = end + 1;
        }
        return std::nullopt;
    }
    const qsizetype at = all.indexOf(text);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at == 0 ? 0 : all.lastIndexOf(u'\n', at - 1) + 1;
    qsizetype end = all.indexOf(u'\n', at + text.size());
    if (end < 0)
        end = all.size();
    return all.sliced(start, end - start).toString();
}

} // namespace

std::optional<QString> searchDataFile(const QString &path, const QString &text)
{
    return DataFileMatcher(text).search(path);
}

DataFileMatcher::DataFileMatcher(QString text)
    : m_text(std::move(text)), m_utf8(m_text.toUtf8()), m_lineBreak(hasLineBreak(m_text)),
      m_rawSearchDecides(rawSearchDecides(m_text, m_utf8))
{
}

std::optional<QString> DataFileMatcher::search(const QString &path) const
{
    const QStringView name = QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
    const DataKind kind = dataKindFromCode(name.left(2));
    if (kind != DataKind::PlainText && kind != DataKind::FormattedText)
        return std::nullopt;
    if (m_lineBreak)
        return std::nullopt;
    QByteArray bytes;
    if (readFileWhole(path, &bytes, dataFileSizeLimit(kind)) != 0)
        return std::nullopt;
    if (kind == DataKind::FormattedText)
        return firstFormattedTextLine(bytes, m_text);
    // Most files hold no hit: a byte search, far cheaper than decoding, rules them out.
    if (m_rawSearchDecides && !QByteArrayView(bytes).contains(m_utf8))
        return std::nullopt;
    return firstPlainTextLine(bytes, m_text);
}
