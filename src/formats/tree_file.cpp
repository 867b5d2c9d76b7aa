#include "formats/tree_file.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string_view>

namespace {

// A line seen as byte ranges; "|" is ASCII, so splitting the UTF-8 bytes gives the same fields
// as splitting the decoded text.
struct RawLine {
    const char *begin;
    const char *end;
    std::array<const char *, 5> separators; // the first five "|"
    int separatorCount = 0;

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

// Reading ends at a line that cannot be placed.
void stop(TreeFile::Content &content, int line, ReadReason reason, const QString &field, qint64 number = 0)
{
    content.errorLine = line;
    content.problem.reason = reason;
    content.problem.line = line;
    content.problem.field = field;
    content.problem.number = number;
}

} // namespace

QString TreeFile::decodeField(std::string_view bytes)
{
    // Decoded into scratch room first, then copied into a string exactly as long as the text:
    // fromUtf8 keeps room for a character a byte, and a Cyrillic caption left half of it unused
    // in each of a million nodes. No byte gives more than one UTF-16 unit, so the room suffices
    // whatever the bytes are. A field that begins with a byte-order mark keeps it.
    QVarLengthArray<QChar, 256> room(qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QChar *end = utf8.appendToBuffer(room.data(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return QString(room.constData(), end - room.constData());
}

TreeFile::Content TreeFile::read(const QByteArray &bytes, int maxDepth)
{
    std::vector<Line> lines;
    // About 30 bytes a line; growing the vector step by step copied every line several times.
    lines.reserve(size_t(bytes.size() / 32));
    Content content = scan(
        bytes,
        [&lines](const LineBytes &l) {
            Line line;
            line.topLevel = l.topLevel;
            line.depth = l.depth;
            line.caption = decodeField(l.caption);
            line.icon = l.icon;
            if (!l.dataRef.empty())
                line.dataRef = decodeField(l.dataRef);
            line.parent = l.parent;
            lines.push_back(std::move(line));
        },
        maxDepth);
    content.lines = std::move(lines);
    return content;
}

TreeFile::Content TreeFile::scan(QByteArrayView bytes, const std::function<void(const LineBytes &)> &take,
                                 int maxDepth)
{
    Content content;
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;

    // ancestors[k] is the index of the most recent line read at depth k.
    std::vector<int> ancestors;
    int lineNumber = 0;
    int placed = 0;
    // Most files are valid throughout; only then is every line looked at.
    int notUtf8Line = 0;
    const bool checkUtf8 = !bytes.isValidUtf8();
    while (p < end) {
        RawLine raw{p, p, {}, 0};
        const char *q = p;
        for (; q < end && *q != '\n' && *q != '\r'; ++q) {
            if (*q == '|' && raw.separatorCount < 5)
                raw.separators[raw.separatorCount++] = q;
        }
        raw.end = q;
        if (q < end)
            q += (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
        p = q;
        ++lineNumber;
        LineBytes line;
        if (checkUtf8 && !QByteArrayView(raw.begin, raw.end).isValidUtf8()) {
            line.utf8 = false;
            if (!notUtf8Line)
                notUtf8Line = lineNumber;
        }

        line.topLevel = raw.field(1) == "R";
        if (!line.topLevel) {
            const std::string_view depthText = raw.field(2);
            const auto depth = decimal(depthText);
            if (!depth) {
                stop(content, lineNumber, ReadReason::TreeDepthNotNumber, quoted(depthText));
                return content;
            }
            if (*depth < 1 || size_t(*depth - 1) >= ancestors.size()) {
                stop(content, lineNumber, ReadReason::TreeNoParent, QString(), qint64(*depth) - 1);
                return content;
            }
            if (*depth > maxDepth) {
                stop(content, lineNumber, ReadReason::TreeTooDeep, QString(), maxDepth);
                return content;
            }
            line.depth = *depth;
            line.parent = ancestors[size_t(line.depth - 1)];
        }
        const std::string_view iconText = raw.field(4);
        const auto icon = decimal(iconText);
        if (!icon) {
            stop(content, lineNumber, ReadReason::TreeIconNotNumber, quoted(iconText));
            return content;
        }
        line.icon = *icon;
        line.caption = raw.field(3);
        if (!line.topLevel)
            line.dataRef = raw.field(5);

        const int index = placed++;
        if (size_t(line.depth) == ancestors.size())
            ancestors.push_back(index);
        else
            ancestors[size_t(line.depth)] = index;
        take(line);
    }
    if (notUtf8Line) {
        content.problem.reason = ReadReason::NotUtf8;
        content.problem.line = notUtf8Line;
    }
    return content;
}

namespace {

char *putNumber(char *out, int value)
{
    char digits[12];
    int n = 0;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *out++ = '-';
    while (n)
        *out++ = digits[--n];
    return out;
}

} // namespace

// Written straight into the output buffer: a tree of 100 000 nodes is saved at every selection
// change after an edit, and temporary arrays per field doubled the time of a save.
void TreeFile::appendLine(QByteArray &out, bool topLevel, int depth, QStringView caption, int icon,
                          QStringView dataRef)
{
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype most = 2 + 11 + 1 + utf8.requiredSpace(caption.size()) + 1 + 11 + 1
        + utf8.requiredSpace(dataRef.size()) + 2;
    const qsizetype start = out.size();
    if (out.capacity() < start + most)
        out.reserve(std::max(start + most, 2 * out.capacity()));
    out.resize(start + most);
    char *p = out.data() + start;
    *p++ = topLevel ? 'R' : 'P';
    *p++ = '|';
    p = putNumber(p, depth);
    *p++ = '|';
    p = utf8.appendToBuffer(p, caption);
    *p++ = '|';
    p = putNumber(p, icon);
    *p++ = '|';
    p = utf8.appendToBuffer(p, dataRef);
    *p++ = '\r';
    *p++ = '\n';
    out.truncate(p - out.constData());
}

QByteArray TreeFile::write(const std::vector<Line> &lines)
{
    QByteArray out;
    for (const Line &line : lines)
        appendLine(out, line.topLevel, line.depth, line.caption, line.icon, line.dataRef);
    return out;
}
