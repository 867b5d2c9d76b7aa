#pragma once

#include "formats/rtf_char_format.h"

#include <QList>
#include <QString>

// Formatted text as paragraphs of runs. A line break inside a paragraph is U+2028 in a run's text,
// as in QTextDocument.
struct RtfDocument {
    enum class Alignment { Left, Center, Right, Justify };

    struct Run {
        QString text;
        RtfCharFormat format;
        bool operator==(const Run &) const = default;
    };

    struct Paragraph {
        QList<Run> runs;
        Alignment alignment = Alignment::Left;
        bool operator==(const Paragraph &) const = default;
    };

    QList<Paragraph> paragraphs;
    bool operator==(const RtfDocument &) const = default;

    // The text as the plain-text path gives it: every paragraph and line break ends a line.
    QString plainText() const;
};
