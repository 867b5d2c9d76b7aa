#include "views/separate_view_window.h"

#include "controls/window_place.h"
#include "model/collection_model.h"
#include "platform/qt/anchors.h"
#include "store/image_pane.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextEdit>

SeparateViewWindow *SeparateViewWindow::open(Workspace &workspace, QWidget &owner)
{
    // Without a tree nothing is selected.
    const TreeNode *node = workspace.selectedNode();
    if (!node || !node->hasData())
        return nullptr;
    auto *window = new SeparateViewWindow(workspace, *node, owner);
    window->show();
    return window;
}

SeparateViewWindow::SeparateViewWindow(Workspace &workspace, const TreeNode &node, QWidget &owner)
    : QWidget(&owner, Qt::Window)
{
    const CollectionModel &model = workspace.model();
    // The title as the user named it, without the mark of a pending cut.
    setWindowTitle(model.data(model.indexFromNode(&node), Qt::EditRole).toString());
    setWindowIcon(owner.windowIcon());
    resize(kSize, kSize);
    WindowPlace::settle(*this, owner, QStringLiteral("view"));

    // Only what is on screen is copied: a node whose data could not be shown gets an empty window.
    QWidget *shown = workspace.shownViewer();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(shown))
        m_view = copyPlainText(*plain);
    else if (auto *rich = qobject_cast<QTextEdit *>(shown))
        m_view = copyFormattedText(*rich);
    else if (auto *pane = qobject_cast<ImagePane *>(shown); pane && pane->selectedIndex() >= 0) {
        pane->settlePictures();
        m_view = copySelectedPicture(*pane);
    }
    if (m_view) {
        m_view->setAccessibleName(tx(qobject_cast<QScrollArea *>(m_view) ? Txt::access_pictures : Txt::access_text));
        m_view->setGeometry(1, 1, width() - 2, height() - 2);
        setAnchors(m_view, AnchorAll);
    }
}

QWidget *SeparateViewWindow::copyPlainText(const QPlainTextEdit &viewer)
{
    auto *view = new QPlainTextEdit(this);
    view->setFont(viewer.font());
    // The font's colour lives in the viewer's palette.
    view->setPalette(viewer.palette());
    view->setLineWrapMode(viewer.lineWrapMode());
    view->setPlainText(viewer.toPlainText());
    view->setReadOnly(true);
    return view;
}

QWidget *SeparateViewWindow::copyFormattedText(const QTextEdit &viewer)
{
    auto *view = new QTextEdit(this);
    view->setFont(viewer.font());
    view->setPalette(viewer.palette());
    view->setLineWrapMode(viewer.lineWrapMode());
    // A clone keeps the format of every character and shares nothing with the viewer, so later
    // edits of the node leave the copy as it was.
    view->setDocument(viewer.document()->clone(view));
    view->setReadOnly(true);
    return view;
}

QWidget *SeparateViewWindow::copySelectedPicture(const ImagePane &pane)
{
    auto *view = new QScrollArea(this);
    auto *content = new QWidget;
    // The picture as the pane shows it: its present size, with any text written on it.
    const QImage picture = pane.displayedImage(pane.selectedIndex());
    auto *label = new QLabel(content);
    label->setPixmap(QPixmap::fromImage(picture));
    label->setGeometry(1, 1, picture.width(), picture.height());
    content->resize(picture.width() + 1, picture.height() + 1);
    view->setWidget(content);
    return view;
}
