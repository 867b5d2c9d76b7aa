#include "formats/tree_file_scanner.h"

#include <array>
#include <optional>
#include <string_view>

// A line seen as byte ranges; "|" is ASCII, so splitting the UTF-8 bytes gives the same fields
// as splitting the decoded text.
struct TreeFileScanner::RawLine {
    const char *begin = nullptr;
    const char *end = nullptr;
    std::array<const char *, 5> separators{}; // the first five "|"
    int separatorCount = 0;
    bool unsure = false; // holds bytes the quick check below does not vouch for

    std::string_view field(int n) const
    {
        if (separatorCount == 0)
            return {begin, size_t(end - begin)};
        if (n - 1 > separatorCount)
            return {};
        const char *from = n == 1 ? begin : separators[n - 2] + 1;
        const char *to = n - 1 < separatorCount ? separators[n - 1] : end;
        return {from, size_t(to - from)};
    }
};

// Runs to the end of the line (its CR or LF) or to limit, noting the separators on the way. The
// bytes are looked at once only: ASCII and two-byte sequences (all of Cyrillic) are known good
// here, anything else is left to a full check of the line.
const char *TreeFileScanner::scanLine(const char *p, const char *limit, RawLine &raw)
{
    raw.begin = p;
    for (; p < limit; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            if (c >= 0xC2 && c <= 0xDF && p + 1 < limit && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80)
                ++p;
            else
                raw.unsure = true;
        } else if (c == '|') {
            if (raw.separatorCount < 5)
                raw.separators[size_t(raw.separatorCount++)] = p;
        } else if (c == '\n' || c == '\r') {
            break;
        }
    }
    raw.end = p;
    return p;
}

namespace {

std::optional<int> decimal(std::string_view text)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

// A field for an error message, cut so that a damaged file cannot make the message huge.
QString quoted(std::string_view bytes)
{
    constexpr size_t kMost = 40;
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(std::min(bytes.size(), kMost)));
    return QLatin1Char('"') + text + (bytes.size() > kMost ? QStringLiteral("…\"") : QStringLiteral("\""));
}

void stop(TreeFile::Content &content, int line, ReadReason reason, const QString &field, qint64 number = 0)
{
    content.errorLine = line;
    content.problem.reason = reason;
    content.problem.line = line;
    content.problem.field = field;
    content.problem.number = number;
}

} // namespace

TreeFileScanner::TreeFileScanner(Take take, int maxDepth) : m_take(std::move(take)), m_maxDepth(maxDepth) {}

bool TreeFileScanner::feed(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    if (m_stopped)
        return false;
    if (m_afterCr && p < end) {
        m_afterCr = false;
        if (*p == '\n')
            ++p;
    }
    if (m_holding && p < end) {
        // The first line waits whole for its byte-order mark, a cut line for its end.
        RawLine ignored;
        const char *lineEnd = scanLine(p, end, ignored);
        m_cut.append(p, lineEnd - p);
        if (lineEnd == end)
            return true;
        m_holding = false;
        if (!takeHeldLine(true))
            return false;
        p = pastLineEnd(lineEnd, end);
    }
    while (p < end) {
        RawLine raw;
        const char *lineEnd = scanLine(p, end, raw);
        if (lineEnd == end) {
            m_cut = QByteArray(p, end - p);
            m_holding = true;
            return true;
        }
        if (!takeLine(raw))
            return false;
        p = pastLineEnd(lineEnd, end);
    }
    return true;
}

const char *TreeFileScanner::pastLineEnd(const char *p, const char *end)
{
    if (*p == '\r') {
        if (p + 1 == end) {
            m_afterCr = true;
            return end;
        }
        if (p[1] == '\n')
            ++p;
    }
    return p + 1;
}

TreeFile::Content TreeFileScanner::finish()
{
    if (!m_stopped && m_holding && !m_cut.isEmpty()) {
        m_holding = false;
        takeHeldLine(false);
    }
    if (!m_stopped && m_notUtf8Line) {
        m_content.problem.reason = ReadReason::NotUtf8;
        m_content.problem.line = m_notUtf8Line;
    }
    m_stopped = true;
    return std::move(m_content);
}

bool TreeFileScanner::takeHeldLine(bool ended)
{
    const QByteArray line = std::exchange(m_cut, QByteArray());
    const char *begin = line.constData();
    const char *const end = begin + line.size();
    if (m_lineNumber == 0 && line.startsWith("\xEF\xBB\xBF")) {
        begin += 3;
        // A file of a byte-order mark alone holds no line.
        if (begin == end && !ended)
            return true;
    }
    RawLine raw;
    scanLine(begin, end, raw);
    return takeLine(raw);
}

bool TreeFileScanner::takeLine(const RawLine &raw)
{
    ++m_lineNumber;

    TreeFile::LineBytes line;
    if (raw.unsure && !QByteArrayView(raw.begin, raw.end).isValidUtf8()) {
        line.utf8 = false;
        if (!m_notUtf8Line)
            m_notUtf8Line = m_lineNumber;
    }
    line.topLevel = raw.field(1) == "R";
    if (!line.topLevel) {
        const std::string_view depthText = raw.field(2);
        const auto depth = decimal(depthText);
        if (!depth) {
            stop(m_content, m_lineNumber, ReadReason::TreeDepthNotNumber, quoted(depthText));
            m_stopped = true;
            return false;
        }
        if (*depth < 1 || size_t(*depth - 1) >= m_ancestors.size()) {
            stop(m_content, m_lineNumber, ReadReason::TreeNoParent, QString(), qint64(*depth) - 1);
            m_stopped = true;
            return false;
        }
        if (*depth > m_maxDepth) {
            stop(m_content, m_lineNumber, ReadReason::TreeTooDeep, QString(), m_maxDepth);
            m_stopped = true;
            return false;
        }
        line.depth = *depth;
        line.parent = m_ancestors[size_t(line.depth - 1)];
    }
    const std::string_view iconText = raw.field(4);
    const auto icon = decimal(iconText);
    if (!icon) {
        stop(m_content, m_lineNumber, ReadReason::TreeIconNotNumber, quoted(iconText));
        m_stopped = true;
        return false;
    }
    line.icon = *icon;
    line.caption = raw.field(3);
    if (!line.topLevel)
        line.dataRef = raw.field(5);

    const int index = m_placed++;
    if (size_t(line.depth) == m_ancestors.size())
        m_ancestors.push_back(index);
    else
        m_ancestors[size_t(line.depth)] = index;
    m_take(line);
    return true;
}
