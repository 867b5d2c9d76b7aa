// Writes arbitrary text lines as Markdown and reads them back through md4c: the text must come
// back as it was, but for the empty lines at its ends.
#include "exchange/markdown_reader.h"
#include "exchange/markdown_text.h"

#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Line separators end lines when read back as formatted text; CR ends a line in a file.
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator) || text.contains(QLatin1Char('\r')))
        return 0;
    text.replace(QChar(0), QChar::ReplacementCharacter);
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString back = readMarkdown(markdownOfPlain(lines).toUtf8()).document.plainText();
    back.chop(1);
    if (lines.isEmpty() ? !back.isEmpty() : back != lines.join(QLatin1Char('\n')))
        std::abort();
    return 0;
}
