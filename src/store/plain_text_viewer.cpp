#include "store/plain_text_viewer.h"

#include "store/plain_text_fill.h"

#include <QMimeData>

void PlainTextViewer::insertFromMimeData(const QMimeData *source)
{
    if (source && !isReadOnly() && source->hasText()) {
        const QString text = source->text();
        if (PlainTextFill::isLong(text)) {
            PlainTextFill::paste(*this, text);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
