#pragma once

#include <QTextEdit>

// The formatted-text viewer: a link opens through the desktop on Ctrl+click, and a picture
// pasted or dropped goes into the text where the cursor is. Text files dropped from a file
// manager go in at the drop place; other files are refused, and dropRefused says why. Formatted
// text from other programs keeps only what the node's file holds of it (simplifiedHtml).
class RichTextViewer : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextViewer(QWidget *parent = nullptr);

signals:
    void dropRefused(const QString &why);

protected:
    void dropEvent(QDropEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void insertPicture(const QImage &image);
    void insertDroppedFiles(const QStringList &paths);
    int m_pasted = 0;
    bool m_dropping = false;
};
