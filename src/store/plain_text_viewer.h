#pragma once

#include <QPlainTextEdit>

// The viewer of a plain-text node. A long text pasted or dropped goes in a piece at a time from
// the event loop (PlainTextFill), so that the window keeps answering; a short one as always.
class PlainTextViewer : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
