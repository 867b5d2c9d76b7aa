#pragma once

#include <QWidget>

class ImagePane;
class QPlainTextEdit;
class QTextEdit;
class TreeNode;
class Workspace;

// A read-only copy of the selected node's data in a window of its own. The copy is taken when the
// window opens and nothing refreshes it, so it stays as it was while the user works elsewhere.
class SeparateViewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 430;

    // A new window over the selected node, shown at once; none without a tree, and none when the
    // selected node carries no data. The owner keeps it until the program ends; closing hides it.
    static SeparateViewWindow *open(Workspace &workspace, QWidget &owner);

    // The copy the window shows; nullptr for an empty window (an image node with no picture
    // selected, or data that is not on screen).
    QWidget *view() const { return m_view; }

private:
    SeparateViewWindow(Workspace &workspace, const TreeNode &node, QWidget &owner);

    QWidget *copyPlainText(const QPlainTextEdit &viewer);
    QWidget *copyFormattedText(const QTextEdit &viewer);
    QWidget *copySelectedPicture(const ImagePane &pane);

    QWidget *m_view = nullptr;
};
