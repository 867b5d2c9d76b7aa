#pragma once

#include <QTextEdit>

// The formatted-text viewer: a link opens through the desktop on Ctrl+click, and a picture
// pasted or dropped goes into the text where the cursor is.
class RichTextViewer : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextViewer(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void insertPicture(const QImage &image);
    int m_pasted = 0;
};
