#pragma once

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
    static void start(QPlainTextEdit &viewer, QString text);
    // Puts the rest in at once; nothing for any other viewer.
    static void finish(QWidget *viewer);
    static bool isFilling(const QWidget *viewer);

    // A piece ends after this many lines or characters, whichever comes first: each costs the
    // document one block, and this many keep a step of the event loop far below 100 ms.
    static constexpr int kPieceLines = 4000;
    static constexpr qsizetype kPieceChars = 1 << 18;

private:
    PlainTextFill(QPlainTextEdit &viewer, QString text, qsizetype filled);
    void putPiece(qsizetype end);
    void step();
    void complete();

    QPlainTextEdit &m_viewer;
    QString m_text;
    qsizetype m_filled;
    bool m_readOnly;
    QTimer m_timer;
};
