#pragma once

#include "formats/rtf_document.h"
#include "formats/rtf_read_status.h"

#include <QByteArray>

class QTextDocument;

// The formatted-text viewer's document and the RTF of a note. The document keeps, per character,
// face, point size, weight, italic, underline, strike-out and foreground colour, and per block
// the alignment; everything else a file may state is not kept.

// Replaces the document's content with the RTF's, as one step that cannot be undone. A damaged
// file loads with what could be read; the status says so.
RtfReadStatus loadRtfIntoDocument(const QByteArray &rtf, QTextDocument *document);
QByteArray documentToRtf(const QTextDocument *document);

void fillTextDocument(const RtfDocument &rtf, QTextDocument *document);
RtfDocument rtfDocumentFromTextDocument(const QTextDocument *document);
