#pragma once

#include <QFont>
#include <QString>
#include <QTextDocumentFragment>

// Formatted text from a browser or an office program, kept to what a formatted node's file
// holds of it: the paragraphs and line breaks, and of the characters bold, italic, underline,
// strike-out, the text colour and the size. Faces, backgrounds, links, lists, tables (their cells
// become paragraphs) and pictures go; baseFont gives the sizes that the HTML states relatively.
QTextDocumentFragment simplifiedHtml(const QString &html, const QFont &baseFont);
