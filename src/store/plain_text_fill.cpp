#include "store/plain_text_fill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

PlainTextFill *fillOf(const QWidget *viewer)
{
    return viewer ? viewer->findChild<PlainTextFill *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Where the piece starting at from ends: after its last whole line, or at the character limit
// for a line longer than that, never between the two halves of a surrogate pair.
qsizetype pieceEnd(const QString &text, qsizetype from)
{
    const qsizetype limit = std::min(text.size(), from + PlainTextFill::kPieceChars);
    qsizetype end = from;
    for (int lines = 0; lines < PlainTextFill::kPieceLines; ++lines) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), end);
        if (newline < 0 || newline >= limit)
            return limit < text.size() && text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
        end = newline + 1;
    }
    return end;
}

} // namespace

void PlainTextFill::start(QPlainTextEdit &viewer, QString text)
{
    const qsizetype first = pieceEnd(text, 0);
    if (first == text.size()) {
        viewer.setPlainText(text);
        return;
    }
    // The first piece takes the viewer's own path, which puts the caret and the view at the top.
    viewer.setPlainText(text.left(first));
    new PlainTextFill(viewer, std::move(text), first);
}

PlainTextFill::PlainTextFill(QPlainTextEdit &viewer, QString text, qsizetype filled)
    : QObject(&viewer), m_viewer(viewer), m_text(std::move(text)), m_filled(filled), m_readOnly(viewer.isReadOnly())
{
    viewer.setReadOnly(true);
    viewer.document()->setUndoRedoEnabled(false);
    connect(&m_timer, &QTimer::timeout, this, &PlainTextFill::step);
    m_timer.start(0);
}

void PlainTextFill::finish(QWidget *viewer)
{
    if (PlainTextFill *fill = fillOf(viewer)) {
        fill->putPiece(fill->m_text.size());
        fill->complete();
    }
}

bool PlainTextFill::isFilling(const QWidget *viewer) { return fillOf(viewer) != nullptr; }

void PlainTextFill::putPiece(qsizetype end)
{
    if (end <= m_filled)
        return;
    // The text was read, not typed: the viewer's change signal stays quiet.
    const QSignalBlocker quiet(m_viewer);
    QTextCursor cursor(m_viewer.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(m_text).sliced(m_filled, end - m_filled).toString());
    m_filled = end;
}

void PlainTextFill::step()
{
    putPiece(pieceEnd(m_text, m_filled));
    if (m_filled == m_text.size())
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
