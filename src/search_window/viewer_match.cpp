/*
 * Finds a text in a plain or rich text viewer and selects it there. Both viewer kinds are reduced
 * to their QTextDocument, so one loop over its blocks serves them; the kinds part again in select,
 * where the cursor is handed back to the widget.
 */
#include "search_window/viewer_match.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {
void keepSelectionVisible(QWidget *viewer)
{
    QPalette pal = viewer->palette();
    // A palette holds separate colours for a window without focus; copying the active pair over
    // them keeps the match as visible as before.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    viewer->setPalette(pal);
}

void select(QWidget *viewer, const QTextCursor &cursor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer)) {
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
    } else if (auto *rich = qobject_cast<QTextEdit *>(viewer)) {
        rich->setTextCursor(cursor);
        rich->ensureCursorVisible();
    }
}
} // namespace

QTextDocument *viewerDocument(QWidget *viewer)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        return plain->document();
    if (auto *rich = qobject_cast<QTextEdit *>(viewer))
        return rich->document();
    return nullptr;
}

int selectInViewer(QWidget *viewer, const SearchText &text, int startLine, int step)
{
    QTextDocument *document = viewerDocument(viewer);
    if (!document || text.text().isEmpty())
        return -1;
    // A startLine outside the document gives an invalid block, so the loop ends at once with -1.
    for (QTextBlock block = document->findBlockByNumber(startLine); block.isValid();
         block = step > 0 ? block.next() : block.previous()) {
        const int column = int(text.indexIn(block.text()));
        if (column < 0)
            continue;
        keepSelectionVisible(viewer);
        QTextCursor cursor(document);
        // Cursor positions count from the start of the document: a block at 120 with the match at
        // column 5 puts the anchor at 125.
        cursor.setPosition(block.position() + column);
        // Exactly the text searched for: typing over the selection replaces only that.
        cursor.setPosition(block.position() + column + int(text.text().size()), QTextCursor::KeepAnchor);
        select(viewer, cursor);
        return block.blockNumber();
    }
    return -1;
}
