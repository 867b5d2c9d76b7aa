#include "formats/plain_text_pieces.h"

#include "formats/text_file_lines.h"

#include <algorithm>
#include <climits>
#include <cstring>

PlainTextPieces::PlainTextPieces(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const char *data = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    const qsizetype end = std::find_if(data, data + n, [](char c) { return c == '\r' || c == '\n'; }) - data;
    // The format line as the whole file's reader takes it; the problem may lie in any line.
    m_head = readPlainTextFile(m_bytes.first(end));
    m_head.lines.clear();
    m_head.problem = {};
    if (const int line = firstLineNotUtf8(m_bytes)) {
        m_head.problem.reason = ReadReason::NotUtf8;
        m_head.problem.line = line;
    }
    m_pos = end < n ? end + (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n' ? 2 : 1) : n;
}

QString PlainTextPieces::next(qsizetype maxBytes, int maxLines)
{
    const char *data = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    const qsizetype limit = std::min(n, m_pos + maxBytes);
    // Cut right after an LF: a CR LF is never split, nor a character, whose bytes are never LF.
    qsizetype cut = m_pos;
    for (int lines = 0; lines < maxLines; ++lines) {
        const void *lf = std::memchr(data + cut, '\n', size_t(n - cut));
        const qsizetype after = lf ? static_cast<const char *>(lf) - data + 1 : n;
        if (lines > 0 && after > limit)
            break;
        cut = after;
        if (cut == n)
            break;
    }
    QString piece = textFileText(QByteArrayView(data + m_pos, cut - m_pos), false);
    if (m_started)
        piece.prepend(QLatin1Char('\n'));
    m_started = true;
    m_pos = cut;
    return piece;
}

QString PlainTextPieces::rest() { return next(m_bytes.size(), INT_MAX); }
