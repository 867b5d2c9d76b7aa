#include "store/plain_text_fill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

PlainTextFill *fillOf(const QWidget *viewer)
{
    return viewer ? viewer->findChild<PlainTextFill *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void PlainTextFill::start(QPlainTextEdit &viewer, PlainTextPieces text)
{
    // The first piece takes the viewer's own path, which puts the caret and the view at the top.
    viewer.setPlainText(text.next(kPieceBytes, kPieceLines));
    if (!text.atEnd())
        new PlainTextFill(viewer, std::move(text));
}

PlainTextFill::PlainTextFill(QPlainTextEdit &viewer, PlainTextPieces text)
    : QObject(&viewer), m_viewer(viewer), m_text(std::move(text)), m_readOnly(viewer.isReadOnly())
{
    viewer.setReadOnly(true);
    viewer.document()->setUndoRedoEnabled(false);
    connect(&m_timer, &QTimer::timeout, this, &PlainTextFill::step);
    m_timer.start(0);
}

void PlainTextFill::finish(QWidget *viewer)
{
    if (PlainTextFill *fill = fillOf(viewer)) {
        fill->put(fill->m_text.rest());
        fill->complete();
    }
}

bool PlainTextFill::isFilling(const QWidget *viewer) { return fillOf(viewer) != nullptr; }

void PlainTextFill::put(const QString &piece)
{
    // The text was read, not typed: the viewer's change signal stays quiet.
    const QSignalBlocker quiet(m_viewer);
    QTextCursor cursor(m_viewer.document());
    cursor.movePosition(QTextCursor::End);
    // One change for the viewer to lay out, not one a line.
    cursor.beginEditBlock();
    cursor.insertText(piece);
    cursor.endEditBlock();
}

void PlainTextFill::step()
{
    put(m_text.next(kPieceBytes, kPieceLines));
    if (m_text.atEnd())
        complete();
}

void PlainTextFill::complete()
{
    m_timer.stop();
    m_viewer.document()->setUndoRedoEnabled(true);
    m_viewer.setReadOnly(m_readOnly);
    // Gone at once, so that isFilling() says so before the event loop turns again.
    setParent(nullptr);
    deleteLater();
}
