#include "store/plain_text_fill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace {

PlainTextFill *fillOf(const QWidget *viewer)
{
    return viewer ? viewer->findChild<PlainTextFill *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The next piece of a pasted text from at: whole lines, as the pieces of a file are cut.
QString pastedPiece(const QString &text, qsizetype &at, bool rest)
{
    qsizetype cut = at;
    if (rest) {
        cut = text.size();
    } else {
        const qsizetype limit = std::min(text.size(), at + PlainTextFill::kPieceBytes);
        for (int lines = 0; lines < PlainTextFill::kPieceLines && cut < text.size(); ++lines) {
            const qsizetype lf = text.indexOf(QLatin1Char('\n'), cut);
            const qsizetype after = lf < 0 ? text.size() : lf + 1;
            if (lines > 0 && after > limit)
                break;
            cut = after;
        }
    }
    const QString piece = text.mid(at, cut - at);
    at = cut;
    return piece;
}

} // namespace

void PlainTextFill::start(QPlainTextEdit &viewer, PlainTextPieces text)
{
    // The first piece takes the viewer's own path, which puts the caret and the view at the top.
    viewer.setPlainText(text.next(kPieceBytes, kPieceLines));
    if (text.atEnd())
        return;
    auto pieces = std::make_shared<PlainTextPieces>(std::move(text));
    auto *fill = new PlainTextFill(
        viewer, [pieces](bool rest) { return rest ? pieces->rest() : pieces->next(kPieceBytes, kPieceLines); },
        std::nullopt);
    fill->m_atEnd = [pieces] { return pieces->atEnd(); };
}

void PlainTextFill::paste(QPlainTextEdit &viewer, const QString &text)
{
    auto at = std::make_shared<qsizetype>(0);
    auto *fill = new PlainTextFill(
        viewer, [text, at](bool rest) { return pastedPiece(text, *at, rest); }, viewer.textCursor());
    // The first piece too waits for the next turn: fetching the text from the clipboard's owner
    // already took this one.
    fill->m_atEnd = [text, at] { return *at == text.size(); };
}

PlainTextFill::PlainTextFill(QPlainTextEdit &viewer, Source source, std::optional<QTextCursor> pasteAt)
    : QObject(&viewer), m_viewer(viewer), m_source(std::move(source)), m_paste(std::move(pasteAt)),
      m_readOnly(viewer.isReadOnly())
{
    viewer.setReadOnly(true);
    if (!m_paste)
        viewer.document()->setUndoRedoEnabled(false);
    connect(&m_timer, &QTimer::timeout, this, &PlainTextFill::step);
    m_timer.start(0);
}

void PlainTextFill::finish(QWidget *viewer)
{
    if (PlainTextFill *fill = fillOf(viewer)) {
        fill->put(fill->m_source(true));
        fill->complete();
    }
}

bool PlainTextFill::isLong(const QString &text)
{
    return text.size() > kPieceBytes || (text.size() > kPieceLines && text.count(QLatin1Char('\n')) >= kPieceLines);
}

bool PlainTextFill::isFilling(const QWidget *viewer) { return fillOf(viewer) != nullptr; }

void PlainTextFill::put(const QString &piece)
{
    if (m_paste) {
        // Every piece joins the edit of the first: one undo takes the whole paste back.
        if (m_pasteStarted)
            m_paste->joinPreviousEditBlock();
        else
            m_paste->beginEditBlock();
        m_pasteStarted = true;
        m_paste->insertText(piece);
        m_paste->endEditBlock();
        return;
    }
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
    put(m_source(false));
    if (m_atEnd())
        complete();
}

void PlainTextFill::complete()
{
    m_timer.stop();
    if (m_paste) {
        // The caret after the pasted text, in view, as after any paste.
        m_viewer.setTextCursor(*m_paste);
        m_viewer.ensureCursorVisible();
    } else {
        m_viewer.document()->setUndoRedoEnabled(true);
    }
    m_viewer.setReadOnly(m_readOnly);
    // Gone at once, so that isFilling() says so before the event loop turns again.
    setParent(nullptr);
    deleteLater();
}
