#pragma once

#include "formats/rtf_document.h"

#include <QByteArray>
#include <QStringList>

// A Markdown note as CommonMark (with strike-out "~~") reads it, through md4c: its text as
// formatted text, and the pictures it shows, which a text node cannot hold.
struct MarkdownNote {
    RtfDocument document;   // empty when the note holds pictures alone
    QStringList pictures;   // where its pictures are, as written, in order
    QStringList pictureTexts; // the description of each
    QStringList links;      // where its links lead; each link's text is followed by it
    bool notUtf8 = false;   // bytes that are not UTF-8 were read as U+FFFD
};

// Paragraphs, headings (bold, larger), list items (a bullet or number in front), code (in a
// fixed-pitch face) become paragraphs; one empty paragraph stands between blocks; a hard line
// break is a line break, a soft one a blank.
MarkdownNote readMarkdown(const QByteArray &bytes);
