#pragma once

#include "formats/plain_text_pieces.h"

#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QWidget;

// Puts a long text into a plain-text viewer a piece at a time from the event loop, so that the
// window keeps answering while a big node appears or a big text is pasted: the first piece is
// there at once, the rest follows. Until the last piece is in, the viewer is read-only and its
// text is not the node's: whoever reads, saves or changes it calls finish() first. The pieces of
// a node's text never reach the undo history nor mark the node changed; a paste is an edit like
// any other, undone in one step.
class PlainTextFill : public QObject {
    Q_OBJECT
public:
    // A text of at most one piece is set at once, as a short node always was.
    static void start(QPlainTextEdit &viewer, PlainTextPieces text);
    // Puts text in the place of the viewer's selection, as a paste does, and leaves the caret
    // after it; from the next turn of the event loop on. For a long text.
    static void paste(QPlainTextEdit &viewer, const QString &text);
    // More than one piece: more lines or bytes than a piece holds.
    static bool isLong(const QString &text);
    // Puts the rest in at once; nothing for any other viewer.
    static void finish(QWidget *viewer);
    static bool isFilling(const QWidget *viewer);

    // A piece ends after this many lines or bytes of the file, whichever comes first: a line
    // costs the document a block, and this many keep a step of the event loop far below 100 ms.
    static constexpr int kPieceLines = 2000;
    static constexpr qsizetype kPieceBytes = 1 << 18;

private:
    // next(true) is all that is left.
    using Source = std::function<QString(bool rest)>;
    PlainTextFill(QPlainTextEdit &viewer, Source source, std::optional<QTextCursor> pasteAt);
    void put(const QString &piece);
    void step();
    void complete();

    QPlainTextEdit &m_viewer;
    Source m_source;
    std::function<bool()> m_atEnd;
    // Where a paste goes; none for a node's text, which goes at the end.
    std::optional<QTextCursor> m_paste;
    bool m_pasteStarted = false;
    bool m_readOnly;
    QTimer m_timer;
};
