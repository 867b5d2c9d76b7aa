#include "formats/text_file_lines.h"

#include <algorithm>

namespace {

QString decoded(QByteArrayView view, bool fileStart)
{
    constexpr QByteArrayView kMark("\xEF\xBB\xBF");
    if (fileStart && view.startsWith(kMark))
        view = view.sliced(kMark.size());
    // QString::fromUtf8 would drop a mark after the file's own too; that one belongs to the text.
    QString text = QString::fromUtf8(view);
    if (view.startsWith(kMark))
        text.prepend(QChar(0xFEFF));
    return text;
}

} // namespace

QString textFileText(QByteArrayView bytes, bool fileStart)
{
    QString text = decoded(bytes, fileStart);
    // CR LF and CR become LF in place: the runs between them move down, found by the fast search.
    qsizetype in = text.indexOf(u'\r');
    if (in >= 0) {
        const qsizetype n = text.size();
        QChar *d = text.data();
        qsizetype out = in;
        while (in < n) {
            d[out++] = u'\n';
            in += in + 1 < n && d[in + 1] == u'\n' ? 2 : 1;
            qsizetype next = QStringView(d + in, n - in).indexOf(u'\r');
            next = next < 0 ? n : in + next;
            std::copy(d + in, d + next, d + out);
            out += next - in;
            in = next;
        }
        text.truncate(out);
    }
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QStringList splitTextFileLines(const QByteArray &bytes)
{
    const QString text = decoded(bytes, true);
    // The next CR and the next LF, each found by the library's fast search.
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype cr = all.indexOf(u'\r');
    qsizetype lf = all.indexOf(u'\n');
    QStringList lines;
    qsizetype start = 0;
    while (cr >= 0 || lf >= 0) {
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        lines.append(all.sliced(start, end - start).toString());
        start = end + 1;
        if (end == cr && start == lf)
            ++start;
        if (cr >= 0 && cr < start)
            cr = all.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = all.indexOf(u'\n', start);
    }
    if (start < n)
        lines.append(all.sliced(start).toString());
    return lines;
}

int firstLineNotUtf8(const QByteArray &bytes)
{
    if (QByteArrayView(bytes).isValidUtf8())
        return 0;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    for (int line = 1; p < end; ++line) {
        const char *q = p;
        while (q < end && *q != '\r' && *q != '\n')
            ++q;
        if (!QByteArrayView(p, q).isValidUtf8())
            return line;
        if (q < end)
            q += (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
        p = q;
    }
    return 0;
}

QByteArray joinTextFileLines(const QStringList &lines, QByteArrayView lineEnd)
{
    if (lines.isEmpty())
        return QByteArray();
    // One conversion of the whole text: far cheaper than one per line on a long file.
    QByteArray out = lines.join(QString::fromLatin1(lineEnd)).toUtf8();
    out += lineEnd;
    return out;
}
