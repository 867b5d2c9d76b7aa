#pragma once

#include <QObject>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

class QAbstractScrollArea;
class QMenu;
class QPlainTextEdit;
class QTextDocument;
class Spelling;
struct TextWord;

// The misspelt words of a text viewer, underlined by a red wave, and the text's context menu on
// one of them: what it may have meant, "Добавить в словарь", "Пропустить". The marks are the
// viewer's extra selections, not formats of its document, so nothing of them is saved or undone.
// Only the words on screen are checked, at the next turn of the event loop after a scroll, an
// edit or a resize, and a long text that fills in pieces is marked once it is all in, so that it
// shows as fast as without them. The word being typed is
// left unmarked until the cursor leaves it.
class SpellMarks : public QObject {
    Q_OBJECT
public:
    SpellMarks(QPlainTextEdit *viewer, Spelling &spelling);
    SpellMarks(QTextEdit *viewer, Spelling &spelling);

    // The marks for what is on screen now, without waiting for the event loop.
    void update();
    // The marked words, as selections of the document.
    QList<QTextCursor> marks() const;
    // The context menu for a point of the viewport: null when no misspelt word is there.
    QMenu *menuAt(const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SpellMarks(QAbstractScrollArea *viewer, QPlainTextEdit *plain, QTextEdit *rich, Spelling &spelling);
    void schedule();
    void onContentsChange(int position, int removed, int added);
    QTextDocument *document() const;
    QTextCursor cursorAt(const QPoint &pos) const;
    QTextCursor textCursor() const;
    bool isReadOnly() const;
    QList<QTextEdit::ExtraSelection> extraSelections() const;
    void setExtraSelections(const QList<QTextEdit::ExtraSelection> &selections);
    // The word around a document position, when it is one spelling is checked on.
    std::optional<QTextCursor> wordAt(int position) const;
    void replaceWord(const QTextCursor &word, const QString &text);

    QAbstractScrollArea *m_viewer;
    QPlainTextEdit *m_plain;
    QTextEdit *m_rich;
    QPointer<Spelling> m_spelling;
    QTimer m_pending;
    int m_marked = 0;
    // Where the last check ended: edits past it change nothing on screen.
    int m_checkedTo = -1;
    // Where the last typed text ended.
    int m_typedEnd = -1;
};
