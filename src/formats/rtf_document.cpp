#include "formats/rtf_document.h"

#include <algorithm>

QString RtfDocument::plainText() const
{
    QString text;
    const auto hasText = [](const Paragraph &p) {
        return std::any_of(p.runs.begin(), p.runs.end(), [](const Run &run) { return !run.text.isEmpty(); });
    };
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &paragraph = paragraphs.at(i);
        for (const Run &run : paragraph.runs)
            text += run.text;
        // The tab after a cell stands before what follows it on the line: another cell, or text.
        if (paragraph.endsCell && paragraph.row < 0) {
            const Paragraph *next = i + 1 < paragraphs.size() ? &paragraphs.at(i + 1) : nullptr;
            // The row's end alone drops it, as a paragraph's end does.
            if (next && ((next->endsCell && !next->byRow) || hasText(*next)))
                text += QLatin1Char('\t');
        } else if (paragraph.ended) {
            text += QLatin1Char('\n');
        }
    }
    return text.replace(QChar(0x2028), QLatin1Char('\n'));
}
