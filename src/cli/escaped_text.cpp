/*
 * Copies a text unit by unit and writes control characters as two hex digits: ESC becomes \x1b, a
 * tab \x09.
 */
#include "cli/escaped_text.h"

QString escapeControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
