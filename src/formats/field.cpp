/*
 * Finds field n by skipping n - 1 separators; getField builds on getFieldView, whose result stays
 * valid only as long as the caller's text.
 */
#include "formats/field.h"

QString getField(const QString &text, QChar separator, int n)
{
    const QStringView field = getFieldView(text, separator, n);
    // A field as long as the text is the text itself: no copy.
    return field.size() == text.size() ? text : field.toString();
}

QStringView getFieldView(QStringView text, QChar separator, int n)
{
    if (!text.contains(separator))
        return text;
    if (n < 1)
        return QStringView();
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return QStringView();
        start = next + 1;
    }
    // For "a|b|c" and n = 2, start is 2 and end is 3, giving "b"; the last field has no end.
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.sliced(start) : text.sliced(start, end - start);
}
