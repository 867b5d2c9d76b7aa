#include "formats/text_file_lines.h"

QStringList splitTextFileLines(const QByteArray &bytes)
{
    constexpr QByteArrayView kMark("\xEF\xBB\xBF");
    QByteArrayView view(bytes);
    if (view.startsWith(kMark))
        view = view.sliced(kMark.size());
    // QString::fromUtf8 would drop a second mark too; that one belongs to the first line.
    QString text = QString::fromUtf8(view);
    if (view.startsWith(kMark))
        text.prepend(QChar(0xFEFF));
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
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
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += lineEnd;
    }
    return out;
}
