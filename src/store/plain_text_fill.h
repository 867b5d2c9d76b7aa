#pragma once

#include "formats/plain_text_pieces.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;
class QWidget;

// Puts a long text into a plain-text viewer a piece at a time from the event loop, so that the
// window keeps answering while a big node appears: the first piece is there at once, the rest
// follows. Until the last piece is in, the viewer is read-only and its text is not the node's:
// whoever reads, saves or changes it calls finish() first. The pieces never reach the undo history
// nor mark the node changed.
class PlainTextFill : public QObject {
    Q_OBJECT
public:
    // A text of at most one piece is set at once, as a short node always was.
    static void start(QPlainTextEdit &viewer, PlainTextPieces text);
    // Puts the rest in at once; nothing for any other viewer.
    static void finish(QWidget *viewer);
    static bool isFilling(const QWidget *viewer);

    // A piece ends after this many lines or bytes of the file, whichever comes first: a line
    // costs the document a block, and this many keep a step of the event loop far below 100 ms.
    static constexpr int kPieceLines = 2000;
    static constexpr qsizetype kPieceBytes = 1 << 18;

private:
    PlainTextFill(QPlainTextEdit &viewer, PlainTextPieces text);
    void put(const QString &piece);
    void step();
    void complete();

    QPlainTextEdit &m_viewer;
    PlainTextPieces m_text;
    bool m_readOnly;
    QTimer m_timer;
};
