#pragma once

#include "formats/rtf_document.h"

#include <QString>
#include <QStringList>

// Texts as CommonMark that reads back as it was written: bold, italic and strike-out kept
// ("**", "*", "~~"), every line break kept (a backslash at the end of the line, one blank line
// between lines where the text has one empty line), blanks at either end of a line and every
// character Markdown would take for markup escaped. Colours, faces and sizes are left out;
// empty lines at the start and end of the text too.
// Its pictures go out through pictures, each a picture link where it stands.
class TextPictures;
QString markdownOfFormatted(const RtfDocument &document, TextPictures *pictures = nullptr);
QString markdownOfPlain(const QStringList &lines);
// Text for a picture's description or a link's: its markup escaped, on one line.
QString markdownEscapedInline(const QString &text);
