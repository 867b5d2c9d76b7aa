/*
 * Builds the widget that shows one node's data: a plain text editor, a rich text editor or a
 * picture pane. Each maker puts its widget into the data area, attaches it to the node, makes it
 * the current viewer and wires its edits to markDataChanged. createViewer picks the maker by data
 * kind, while the font helpers work on a text viewer that already exists.
 */
#include "store/node_viewer_factory.h"

#include "platform/qt/anchors.h"
#include "model/font_convert.h"
#include "formats/fontspec.h"
#include "formats/settings_file.h"
#include "store/image_pane.h"
#include "store/plain_text_viewer.h"
#include "store/rich_text_viewer.h"
#include "store/spell_marks.h"
#include "store/workspace.h"

#include <QPlainTextEdit>
#include <QTextEdit>

// The area becomes the viewer's parent first, because the geometry counts from the parent's
// corner. In an area 400 wide the viewer gets x 1 and width 390, which leaves 9 free on the right.
void NodeViewerFactory::placeInDataArea(QWidget *viewer)
{
    // Viewers fill the data area of the right pane and follow it when the window is resized.
    QWidget *area = m_workspace.dataArea();
    viewer->setParent(area);
    viewer->setGeometry(1, 1, area->width() - 10, area->height() - 10);
    setAnchors(viewer, AnchorAll);
}

QPlainTextEdit *NodeViewerFactory::createPlainViewer(TreeNode *node)
{
    auto *viewer = new PlainTextViewer;
    placeInDataArea(viewer);
    viewer->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    viewer->setTabChangesFocus(false);
    new SpellMarks(viewer, m_spelling);
    // Attaching releases an older viewer of the node and announces it, so the new one is made
    // current only afterwards.
    m_workspace.viewers().attach(node, viewer);
    m_workspace.setCurrentViewer(viewer);
    Workspace *w = &m_workspace;
    // Text set by code emits this signal just as typing does, so filling the viewer later also
    // reaches the handler unless signals are blocked. The viewer is the context object too, which
    // ends the connection with it.
    QObject::connect(viewer, &QPlainTextEdit::textChanged, viewer, [w, viewer] { w->markDataChanged(viewer); });
    QObject::connect(viewer, &PlainTextViewer::dropRefused, viewer, [w](const QString &why) { emit w->viewerNote(why); });
    return viewer;
}

QTextEdit *NodeViewerFactory::createRichViewer(TreeNode *node)
{
    auto *viewer = new RichTextViewer;
    placeInDataArea(viewer);
    viewer->setAcceptRichText(true);
    viewer->setLineWrapMode(QTextEdit::WidgetWidth);
    new SpellMarks(viewer, m_spelling);
    m_workspace.viewers().attach(node, viewer);
    m_workspace.setCurrentViewer(viewer);
    Workspace *w = &m_workspace;
    // This listens to the document the viewer holds now; if it were given another document, edits
    // there would no longer mark the node.
    QObject::connect(viewer->document(), &QTextDocument::contentsChanged, viewer,
                     [w, viewer] { w->markDataChanged(viewer); });
    QObject::connect(viewer, &RichTextViewer::dropRefused, viewer, [w](const QString &why) { emit w->viewerNote(why); });
    return viewer;
}

ImagePane *NodeViewerFactory::createImagePane(TreeNode *node)
{
    auto *pane = new ImagePane;
    placeInDataArea(pane);
    m_workspace.viewers().attach(node, pane);
    m_workspace.setCurrentViewer(pane);
    // Picture edits reach the file on the next save like text edits, so closing never drops them.
    Workspace *w = &m_workspace;
    const auto changed = [w, pane] { w->markDataChanged(pane); };
    QObject::connect(pane, &ImagePane::pictureResized, pane, changed);
    QObject::connect(pane, &ImagePane::pictureMoved, pane, changed);
    QObject::connect(pane, &ImagePane::pictureRemoved, pane, changed);
    QObject::connect(pane, &ImagePane::textDrawn, pane, changed);
    QObject::connect(pane, &ImagePane::picturesAdded, pane, changed);
    QObject::connect(pane, &ImagePane::refused, pane, [w](const QString &why) { emit w->viewerNote(why); });
    // Announced last, so that listeners find the pane attached, current and wired.
    emit m_workspace.imagePaneCreated(pane);
    return pane;
}

QWidget *NodeViewerFactory::createViewer(TreeNode *node, DataKind kind)
{
    switch (kind) {
    case DataKind::PlainText:
        return createPlainViewer(node);
    case DataKind::FormattedText:
        return createRichViewer(node);
    case DataKind::Images:
        return createImagePane(node);
    case DataKind::None:
        // Callers must be ready for a null viewer here.
        break;
    }
    return nullptr;
}

void NodeViewerFactory::applyFont(QWidget *viewer, const FontSpec &spec)
{
    viewer->setFont(toQFont(spec));
    QPalette pal = viewer->palette();
    // The palette is a copy of the viewer's own, so colours other than the text colour stay as
    // they were.
    pal.setColor(QPalette::Text, fontColor(spec));
    viewer->setPalette(pal);
}

void NodeViewerFactory::clearFont(QWidget *viewer)
{
    // Nothing of its own left: the viewer inherits both again.
    viewer->setFont(QFont());
    viewer->setPalette(QPalette());
}

void NodeViewerFactory::applyConfiguredFont(QWidget *viewer, DataKind kind)
{
    const SettingsFile &s = m_settings;
    // Each kind but plain text takes the formatted font. A font that is not configured leaves the
    // viewer as it is.
    const auto &font = kind == DataKind::PlainText ? s.yes_font_simple : s.yes_font_format;
    if (font)
        applyFont(viewer, *font);
}
