#include "search/search_data_file.h"

#include "formats/plain_text_file.h"
#include "formats/rtf_plain_text.h"
#include "model/data_kind.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QStringView>
#include <array>
#include <cstring>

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

// How often a byte turns up in notes in UTF-8, roughly, in thousandths of their letters: mostly
// Russian, where every letter starts with 0xD0 or 0xD1 and its second byte names it.
int byteFrequency(unsigned char b)
{
    // а..п follow 0xD0 as 0xB0..0xBF, р..я follow 0xD1 as 0x80..0x8F.
    static constexpr std::array<unsigned char, 32> kLetters{80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 110, 28,
                                                            47, 55, 63, 26, 3, 10, 5, 14, 7, 4, 1, 19, 17, 3, 6, 20};
    if (b == 0xD0 || b == 0xD1)
        return 1000;
    if (b >= 0xB0 && b <= 0xBF)
        return kLetters[b - 0xB0];
    if (b >= 0x80 && b <= 0x8F)
        return kLetters[16 + b - 0x80];
    if (b == ' ')
        return 150;
    if ((b >= 'a' && b <= 'z') || b == ',' || b == '.')
        return 30;
    if (b < 0x80)
        return 5;
    return 2; // capitals, other scripts
}

// The place in bytes of its rarest byte, which the search looks for first.
qsizetype rarestByte(const QByteArray &bytes)
{
    qsizetype best = 0;
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        if (byteFrequency(uchar(bytes[i])) < byteFrequency(uchar(bytes[best])))
            best = i;
    }
    return best;
}

// Whether haystack holds needle: each place of the needle's rarest byte is found with memchr, far
// faster than a general search, and the whole needle is compared there.
bool containsBytes(QByteArrayView haystack, const QByteArray &needle, qsizetype rare)
{
    if (needle.isEmpty() || haystack.size() < needle.size())
        return needle.isEmpty();
    const char *p = haystack.data() + rare;
    const char *last = haystack.data() + haystack.size() - needle.size() + rare; // the last place it can be
    while (p <= last) {
        p = static_cast<const char *>(std::memchr(p, needle[rare], size_t(last - p + 1)));
        if (!p)
            return false;
        if (std::memcmp(p - rare, needle.constData(), size_t(needle.size())) == 0)
            return true;
        ++p;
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
      m_rawSearchDecides(rawSearchDecides(m_text.compared(), m_utf8)), m_rarestByte(rarestByte(m_utf8))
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
    if (const int code = readFileWhole(path, &bytes, limit)) {
        // A file gone since the folder was listed held nothing to miss.
        if (skipped && code != FileError::NotFound)
            *skipped = SearchSkip{SearchSkip::What::DataFile, path, code, limit, {}};
        return std::nullopt;
    }
    if (kind == DataKind::FormattedText)
        return firstFormattedTextLine(bytes, m_text);
    // Most files hold no hit: a byte search, far cheaper than decoding, rules them out. Folded
    // bytes hold the folded text at the same places, so the search of folded bytes rules out as well.
    if (m_rawSearchDecides) {
        QByteArray folded;
        QByteArrayView haystack = bytes;
        if (m_text.match() == CaseMatch::Folded) {
            folded.resize(bytes.size());
            foldUtf8(bytes, folded.data());
            haystack = folded;
        }
        if (!containsBytes(haystack, m_utf8, m_rarestByte))
            return std::nullopt;
    }
    return firstPlainTextLine(bytes, m_text);
}
