#pragma once

#include <QPlainTextEdit>

// The viewer of a plain-text node. A long text pasted or dropped goes in a piece at a time from
// the event loop (PlainTextFill), so that the window keeps answering; a short one as always.
// Text files dropped from a file manager go in at the drop place, their text rather than their
// names; other files are refused, and dropRefused says why.
class PlainTextViewer : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    void dropRefused(const QString &why);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    void insertText(const QString &text);
    bool m_dropping = false;
};
