#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// A place in a PDF: a page (from 0) and a point on it in PDF units (points, from the bottom left).
struct PdfPlace {
    int page = 0;
    QPointF point;
};

// An entry of the bookmarks; level 1 is the top, and each entry nests under the last one of the
// level above it.
struct PdfBookmark {
    QString title;
    int level = 1;
    PdfPlace target;
};

// A clickable area of a page that leads to a place in the document.
struct PdfLink {
    int page = 0;
    QRectF area;
    PdfPlace target;
};

// Adds bookmarks and links to a finished PDF file, whose writer can make neither, by appending an
// incremental update: new objects, the page annotations and the catalog rewritten under their own
// numbers, a cross-reference section for them and a trailer that points back to the old one.
// The file's own bytes stay as they are. Reads the classic cross-reference table that the
// toolkit's writer makes; returns an empty text on success, else what it could not read, and
// then leaves pdf alone.
QString addPdfNavigation(QByteArray &pdf, const QList<PdfBookmark> &bookmarks, const QList<PdfLink> &links);
