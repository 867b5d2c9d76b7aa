#include "formats/rtf_document.h"

QString RtfDocument::plainText() const
{
    QString text;
    for (const Paragraph &paragraph : paragraphs) {
        for (const Run &run : paragraph.runs)
            text += run.text;
        if (paragraph.endsCell && paragraph.row < 0)
            text += QLatin1Char('\t');
        else if (paragraph.ended)
            text += QLatin1Char('\n');
    }
    return text.replace(QChar(0x2028), QLatin1Char('\n'));
}
