#include "search/search_data_file.h"

#include "formats/plain_text_file.h"
#include "formats/rtf_plain_text.h"
#include "model/data_kind.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"
#include "search/letter_frequency.h"

#include <QStringView>
#include <array>
#include <cstring>
#include <limits>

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

// The bytes of a file that may stand where the needle has byte: with case folded, every byte
// that folds to it.
QByteArray sourcesOf(unsigned char byte, CaseMatch match)
{
    return match == CaseMatch::Folded ? bytesFoldingTo(byte) : QByteArray(1, char(byte));
}

// The place in bytes of its rarest byte, which the search looks for first: the byte whose sources
// turn up least often together.
qsizetype rarestByte(const QByteArray &bytes, CaseMatch match)
{
    qsizetype best = 0;
    int bestFrequency = std::numeric_limits<int>::max();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        int frequency = 0;
        for (const char source : sourcesOf(uchar(bytes[i]), match))
            frequency += byteFrequency(uchar(source));
        if (frequency < bestFrequency) {
            best = i;
            bestFrequency = frequency;
        }
    }
    return best;
}

// Whether the folded haystack holds needle at start, folding only the bytes compared.
bool foldedAt(QByteArrayView haystack, qsizetype start, const QByteArray &needle)
{
    const auto *h = reinterpret_cast<const unsigned char *>(haystack.data());
    const qsizetype size = haystack.size();
    for (qsizetype k = 0; k < needle.size(); ++k) {
        const qsizetype i = start + k;
        if (foldedUtf8Byte(i > 0 ? h[i - 1] : 0, h[i], i + 1 < size ? h[i + 1] : 0) != uchar(needle[k]))
            return false;
    }
    return true;
}

// Whether haystack holds needle (with case folded: whether the folded haystack does). Each place
// of a source of the needle's rarest byte is found with memchr, far faster than a general search
// or folding every byte, and the whole needle is compared there.
bool containsBytes(QByteArrayView haystack, const QByteArray &needle, qsizetype rare, const QByteArray &sources,
                   CaseMatch match)
{
    if (needle.isEmpty() || haystack.size() < needle.size())
        return needle.isEmpty();
    const char *first = haystack.data() + rare;
    const char *last = haystack.data() + haystack.size() - needle.size() + rare; // the last place it can be
    for (const char source : sources) {
        for (const char *p = first; p <= last; ++p) {
            p = static_cast<const char *>(std::memchr(p, source, size_t(last - p + 1)));
            if (!p)
                break;
            const qsizetype start = p - rare - haystack.data();
            if (match == CaseMatch::Folded ? foldedAt(haystack, start, needle)
                                           : std::memcmp(p - rare, needle.constData(), size_t(needle.size())) == 0)
                return true;
        }
    }
    return false;
}

std::optional<QString> firstPlainTextLine(const QByteArray &bytes, const SearchText &text)
{
    const PlainTextFile file = readPlainTextFile(bytes);
    for (const QString &line : file.lines) {
        if (!line.isEmpty() && text.isIn(line))
            return line;
    }
    return std::nullopt;
}

// The paragraph that holds the first occurrence of text: with no line break in text, that is the
// first line containing it.
std::optional<QString> firstFormattedTextLine(const QByteArray &bytes, const SearchText &text)
{
    const QString plain = rtfToPlainText(bytes).text;
    const QStringView all(plain);
    if (text.text().isEmpty()) {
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
    const qsizetype at = text.indexIn(all);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at == 0 ? 0 : all.lastIndexOf(u'\n', at - 1) + 1;
    qsizetype end = all.indexOf(u'\n', at + text.text().size());
    if (end < 0)
        end = all.size();
    return all.sliced(start, end - start).toString();
}

} // namespace

std::optional<QString> searchDataFile(const QString &path, const QString &text, CaseMatch match,
                                      std::optional<SearchSkip> *skipped)
{
    return DataFileMatcher(text, match).search(path, skipped);
}

DataFileMatcher::DataFileMatcher(QString text, CaseMatch match)
    : m_text(std::move(text), match), m_utf8(m_text.compared().toUtf8()), m_lineBreak(hasLineBreak(m_text.text())),
      m_rawSearchDecides(rawSearchDecides(m_text.compared(), m_utf8)), m_rarestByte(rarestByte(m_utf8, match)),
      m_rareSources(m_utf8.isEmpty() ? QByteArray() : sourcesOf(uchar(m_utf8[m_rarestByte]), match))
{
}

std::optional<QString> DataFileMatcher::search(const QString &path, std::optional<SearchSkip> *skipped) const
{
    if (skipped)
        skipped->reset();
    const QStringView name = QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
    const DataKind kind = dataKindFromCode(name.left(2));
    if (kind != DataKind::PlainText && kind != DataKind::FormattedText)
        return std::nullopt;
    if (m_lineBreak)
        return std::nullopt;
    QByteArray bytes;
    const qint64 limit = dataFileSizeLimit(kind);
    if (const FileError::Code code = readFileWhole(path, &bytes, limit)) {
        // A file gone since the folder was listed held nothing to miss.
        if (skipped && code != FileError::NotFound)
            *skipped = SearchSkip{SearchSkip::What::DataFile, path, code, limit, {}};
        return std::nullopt;
    }
    if (kind == DataKind::FormattedText)
        return firstFormattedTextLine(bytes, m_text);
    // Most files hold no hit: a byte search, far cheaper than decoding, rules them out. Folded
    // bytes hold the folded text at the same places, so the search of folded bytes rules out as well.
    if (m_rawSearchDecides && !containsBytes(bytes, m_utf8, m_rarestByte, m_rareSources, m_text.match()))
        return std::nullopt;
    return firstPlainTextLine(bytes, m_text);
}
