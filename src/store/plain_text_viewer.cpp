/*
 * Sorts incoming data three ways: dropped files go in as their text, long text in pieces through
 * PlainTextFill, and the rest through the base class.
 */
#include "store/plain_text_viewer.h"

#include "store/dropped_files.h"
#include "store/plain_text_fill.h"

#include <QMimeData>

bool PlainTextViewer::canInsertFromMimeData(const QMimeData *source) const
{
    return !droppedLocalFiles(source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextViewer::dropEvent(QDropEvent *event)
{
    // Only a drop reads the files: files copied in a file manager paste as their names.
    m_dropping = true;
    // The base class calls insertFromMimeData() from inside this call, so the flag has to be set
    // around it.
    QPlainTextEdit::dropEvent(event);
    m_dropping = false;
}

void PlainTextViewer::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    if (const QStringList files = droppedLocalFiles(source); m_dropping && !files.isEmpty()) {
        QStringList refused;
        const QString text = droppedText(files, &refused);
        if (!text.isEmpty())
            insertText(text);
        if (!refused.isEmpty())
            emit dropRefused(refused.join(QLatin1Char('\n')));
        // Returns even when every file was refused, otherwise their names would be inserted as
        // text.
        return;
    }
    if (source->hasText() && PlainTextFill::isLong(source->text())) {
        PlainTextFill::paste(*this, source->text());
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void PlainTextViewer::insertText(const QString &text)
{
    if (PlainTextFill::isLong(text))
        PlainTextFill::paste(*this, text);
    else
        insertPlainText(text);
}
