#pragma once

#include <QWidget>

class QPdfBookmarkModel;
class QPdfDocument;
class QPdfView;
class QTreeView;

// A help document shown in a window of the program's own, for a desktop that has no PDF viewer:
// the pages one under another, fitted to the window's width, beside the document's bookmarks.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The window over the document at path, or null with the reason in error when it does not
    // read as a PDF.
    static HelpWindow *open(const QString &path, QWidget *owner, QString *error);

    QPdfDocument *document() const { return m_document; }
    QPdfView *view() const { return m_view; }
    QTreeView *bookmarks() const { return m_bookmarks; }

private:
    HelpWindow(QPdfDocument *document, QWidget *owner);
    void jumpToBookmark(const QModelIndex &index);
    void zoomBy(double factor);

    QPdfDocument *m_document;
    QPdfView *m_view;
    QPdfBookmarkModel *m_bookmarkModel;
    QTreeView *m_bookmarks;
};
