#pragma once

#include "search/search_text.h"

class QTextDocument;
class QWidget;

// The document of a text viewer, or none for any other widget.
QTextDocument *viewerDocument(QWidget *viewer);

// Looks for text line by line (a line is a paragraph of the viewer's text) from startLine on,
// down (step 1) or up (step -1), and selects its first place in the first line that holds it.
// The selection stays highlighted while the focus is elsewhere, as the user looks for it.
// Returns that line; -1 when no line does.
int selectInViewer(QWidget *viewer, const SearchText &text, int startLine, int step);
