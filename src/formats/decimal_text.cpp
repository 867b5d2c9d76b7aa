/*
 * Turns strict decimal text into a number: the length is tested first, then the digits, and the
 * range last, so a failure gives nullopt and never a clipped value.
 */
#include "formats/decimal_text.h"

std::optional<qint64> decimalValue(QStringView text, qint64 min, qint64 max)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    // Eighteen digits cannot overflow; longer numbers are out of every range the files use.
    if (i == text.size() || text.size() - i > 18)
        return std::nullopt;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        // Only ASCII digits pass; a space or a digit of another script gives nullopt.
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    if (negative)
        v = -v;
    if (v < min || v > max)
        return std::nullopt;
    return v;
}
