#pragma once

#include "formats/rtf_document.h"
#include "formats/rtf_read_status.h"

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

// The formatted-text viewer's document and the RTF of a note. The document keeps, per character,
// face, point size, weight, italic, underline, strike-out, foreground and highlight colours,
// super- and subscript and link, and per block the alignment, indents, spacing, line height,
// tab stops and the list it is in. Pictures are images in the text; what else a file holds that the document
// cannot show is an object character carrying the group as the file had it, and the start of a
// field or object around runs rides on their format, so that a save writes all of it back.

namespace rtfprops {
// A group kept verbatim (a picture's own included): QByteArray.
constexpr int KeptGroup = QTextFormat::UserProperty + 0x5201;
// The envelopes a run stands in, outermost first: per envelope its number, start, closing
// braces, link target and \uc (QVariantList of int, QByteArray, int, QString, int).
constexpr int Envelopes = QTextFormat::UserProperty + 0x5202;
// The \uc a kept group stood in, when not 1: int.
constexpr int KeptUnicodeSkip = QTextFormat::UserProperty + 0x5203;
// The list of the header's list table a block is in, and its level (\ls, \ilvl): int.
constexpr int ListNumber = QTextFormat::UserProperty + 0x5204;
constexpr int ListLevel = QTextFormat::UserProperty + 0x5205;
// The first tab stop of a block is the one its hanging first line implies: bool.
constexpr int HangingTab = QTextFormat::UserProperty + 0x5206;
// The empty block a table at the very start of a document stands after: bool.
constexpr int BeforeTable = QTextFormat::UserProperty + 0x5208;
// The kept table of the file a block was read from: int.
constexpr int KeptTable = QTextFormat::UserProperty + 0x5209;
// The object type of a kept group that shows nothing.
constexpr int KeptObject = QTextFormat::UserObject + 0x5201;
} // namespace rtfprops

// Replaces the document's content with the RTF's, as one step that cannot be undone. A damaged
// file loads with what could be read; the status says so.
RtfReadStatus loadRtfIntoDocument(const QByteArray &rtf, QTextDocument *document);
QByteArray documentToRtf(const QTextDocument *document);

void fillTextDocument(const RtfDocument &rtf, QTextDocument *document);
// Whether the next save writes as lines of text nested tables the document holds so: those of a
// file it could not keep, and those kept as the file had them that were edited since. The caller
// keeps the original first, and then forgets.
bool flattensTables(const QTextDocument *document);
void forgetFlattenedTables(QTextDocument *document);
RtfDocument rtfDocumentFromTextDocument(const QTextDocument *document);
