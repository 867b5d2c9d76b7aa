#include "formats/field.h"

QString getField(const QString &text, QChar separator, int n)
{
    if (!text.contains(separator))
        return text;
    if (n < 1)
        return QString();
    int start = 0;
    for (int field = 1; field < n; ++field) {
        const int next = text.indexOf(separator, start);
        if (next < 0)
            return QString();
        start = next + 1;
    }
    const int end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}
