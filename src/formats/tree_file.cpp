#include "formats/tree_file.h"
#include "formats/tree_file_scanner.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string_view>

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
    TreeFileScanner scanner(take, maxDepth);
    scanner.feed(bytes);
    return scanner.finish();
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

void TreeFile::appendLine(QByteArray &out, bool topLevel, int depth, std::string_view caption, int icon,
                          std::string_view dataRef)
{
    const qsizetype most = 2 + 11 + 1 + qsizetype(caption.size()) + 1 + 11 + 1 + qsizetype(dataRef.size()) + 2;
    const qsizetype start = out.size();
    if (out.capacity() < start + most)
        out.reserve(std::max(start + most, 2 * out.capacity()));
    out.resize(start + most);
    char *p = out.data() + start;
    *p++ = topLevel ? 'R' : 'P';
    *p++ = '|';
    p = putNumber(p, depth);
    *p++ = '|';
    p = std::copy(caption.begin(), caption.end(), p);
    *p++ = '|';
    p = putNumber(p, icon);
    *p++ = '|';
    p = std::copy(dataRef.begin(), dataRef.end(), p);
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
