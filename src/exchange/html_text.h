#pragma once

#include "formats/fontspec.h"
#include "formats/rtf_document.h"

#include <QString>
#include <QStringList>

// Pieces of HTML5 for the export. Every text goes through htmlEscaped, which also puts U+FFFD in
// place of what an HTML page may not hold (control characters, noncharacters, lone surrogates).
void appendHtmlEscaped(QString &out, QStringView text);
QString htmlEscaped(QStringView text);
// The CSS of a font of the files: family, size, weight, style, decoration and colour.
QString fontCss(const FontSpec &font);
// A formatted text: a <p> a paragraph, a <span> with its style a run.
// Its pictures go out through pictures, each an <img> where it stands; without, they are left out.
class TextPictures;
void appendFormattedHtml(QString &out, const RtfDocument &document, TextPictures *pictures = nullptr);
// A plain text in its font, its lines and blanks as they were.
void appendPlainHtml(QString &out, const QStringList &lines, const FontSpec &font);
