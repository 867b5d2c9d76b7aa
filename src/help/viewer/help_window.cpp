/*
 * Loads a PDF and shows it in a top-level window, its bookmark tree beside the pages. The static
 * open() loads the document first and builds a window only for one that loaded and has a page; the
 * constructor then takes the document over and wires up the view, the tree and the keys. A chosen
 * bookmark reaches the view through its page navigator, a zoom key through zoomBy(), which turns
 * the fitted width into a factor of its own.
 */
#include "help/viewer/help_window.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// None gets the general text as well: open() also asks for a reason when a file loaded without
// error but holds no page.
QString loadErrorText(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("file not found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("not a PDF file");
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("the file is locked with a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("the file's encryption is not supported");
    case QPdfDocument::Error::DataNotYetAvailable:
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::None: break;
    }
    return QStringLiteral("the file could not be read");
}

} // namespace

HelpWindow *HelpWindow::open(const QString &path, QWidget *owner, QString *error)
{
    // Without a parent until a window takes it, so the failure path has to delete it itself.
    auto *document = new QPdfDocument();
    const QPdfDocument::Error loaded = document->load(path);
    if (loaded != QPdfDocument::Error::None || document->pageCount() < 1) {
        if (error)
            *error = loadErrorText(loaded);
        delete document;
        return nullptr;
    }
    auto *window = new HelpWindow(document, owner);
    // The constructor took the title from the document's metadata; the file name stands in where
    // that is empty.
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(QFileInfo(path).fileName());
    return window;
}

HelpWindow::HelpWindow(QPdfDocument *document, QWidget *owner)
    : QWidget(owner, Qt::Window), m_document(document)
{
    // The window owns the document from here on and frees it with its other children.
    m_document->setParent(this);
    // Closing destroys the window, so whoever keeps the pointer that open() returned needs a
    // guarded one such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_document->metaData(QPdfDocument::MetaDataField::Title).toString());
    if (owner)
        setWindowIcon(owner->windowIcon());

    m_view = new QPdfView(this);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    m_bookmarkModel = new QPdfBookmarkModel(this);
    m_bookmarkModel->setDocument(m_document);
    m_bookmarks = new QTreeView(this);
    m_bookmarks->setModel(m_bookmarkModel);
    m_bookmarks->header()->hide();
    m_bookmarks->expandAll();
    // Without bookmarks the tree is hidden and the pages get the whole width.
    m_bookmarks->setVisible(m_bookmarkModel->rowCount() > 0);
    // Activation covers the keyboard, the click a single press of the mouse. Where a click also
    // activates, the second jump goes to the same place.
    connect(m_bookmarks, &QTreeView::activated, this, &HelpWindow::jumpToBookmark);
    connect(m_bookmarks, &QTreeView::clicked, this, &HelpWindow::jumpToBookmark);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_bookmarks);
    splitter->addWidget(m_view);
    // Only the pages grow with the window; the bookmarks keep their width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 700});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The keys every document viewer knows.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::ZoomIn, this), &QShortcut::activated, this, [this] { zoomBy(1.25); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this), &QShortcut::activated, this,
            [this] { zoomBy(1.25); });
    // 0.8 undoes 1.25, so a step in and a step out return to the same size unless a bound of
    // zoomBy() cut one of them.
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this, [this] { zoomBy(0.8); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); });

    // A page's width and most of the screen's height.
    QSize size(940, 900);
    // On a screen with 1366 by 768 available, 90 percent is 1229 by 691, so the window becomes 940
    // by 691.
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    m_view->setFocus();
}

void HelpWindow::jumpToBookmark(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    const QPointF location = index.data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    m_view->pageNavigator()->jump(page, location);
}

void HelpWindow::zoomBy(double factor)
{
    // Fitted to the width, the view keeps no factor of its own: it is the width's share of the page.
    double current = m_view->zoomFactor();
    if (m_view->zoomMode() != QPdfView::ZoomMode::Custom) {
        // Points are 1/72 inch: a page 595 points wide at 96 dpi is about 793 pixels. With 952
        // pixels free between the margins the current factor is 1.2, and one step in makes it 1.5.
        const double pageWidth = m_document->pagePointSize(0).width() * logicalDpiX() / 72.0;
        const QMargins margins = m_view->documentMargins();
        if (pageWidth > 0)
            current = (m_view->viewport()->width() - margins.left() - margins.right()) / pageWidth;
    }
    // The factor has an effect only in the custom mode, so the fit to the width ends here until
    // Ctrl+0 brings it back.
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(qBound(0.25, current * factor, 6.0));
}
