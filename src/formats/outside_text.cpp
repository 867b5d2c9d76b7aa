/*
 * Bytes that are not text are refused first; what remains is read as UTF-8 when every line is
 * valid, and otherwise byte by byte through the table of page 1251.
 */
#include "formats/outside_text.h"

#include "formats/rtf_code_page.h"
#include "formats/text_file_lines.h"

#include <QByteArray>

namespace {

bool isText(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> readOutsideText(QByteArrayView bytes)
{
    if (!isText(bytes))
        return std::nullopt;
    // Zero means that no line is bad UTF-8. fromRawData wraps the bytes without copying them.
    if (firstLineNotUtf8(QByteArray::fromRawData(bytes.data(), bytes.size())) == 0)
        return textFileText(bytes);
    const RtfCodePage page(1251);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            text += QLatin1Char('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (b == '\n' || b == '\t' || b == '\f') {
            text += QChar(b);
        } else {
            text += QChar(page.character(b));
        }
    }
    // Only one LF goes, so "a", CR LF, CR LF gives "a" and one LF.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
