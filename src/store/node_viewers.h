#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class CollectionModel;
class TreeNode;

// The viewer of every node whose data was shown or set in this run. A viewer lives as long as its
// node: it goes with the node's deletion and with the collection when another one is loaded.
class NodeViewers : public QObject {
    Q_OBJECT
public:
    explicit NodeViewers(CollectionModel &model, QObject *parent = nullptr);
    ~NodeViewers() override;

    QWidget *viewer(const TreeNode *node) const { return m_viewers.value(node); }
    void attach(const TreeNode *node, QWidget *viewer);
    // Deletes the viewer of the node, if any.
    void release(const TreeNode *node);
    void releaseAll();

    // The viewers of a subtree about to be deleted, kept whole (text, pictures, unsaved mark) so
    // that an undo can give them back: taken out and hidden, as a release would, but not deleted.
    using Kept = QHash<const TreeNode *, QPointer<QWidget>>;
    Kept takeSubtree(const TreeNode *top);
    void putBack(const Kept &kept);
    int count() const { return int(m_viewers.size()); }
    // The nodes that have a viewer.
    QList<TreeNode *> nodes() const;

    // Viewers edited since their last successful save; a failed save leaves its viewer here so
    // that the next save, at the latest the closing one, tries it again.
    void setUnsaved(const TreeNode *node, bool unsaved);
    static void markUnsaved(QWidget *viewer);
    bool isUnsaved(const TreeNode *node) const;
    QList<TreeNode *> unsavedNodes() const;

signals:
    // A viewer is about to go; whoever keeps it as its current one lets go of it.
    void viewerReleased(QWidget *viewer);

private:
    // Guarded: a viewer also goes when its window does.
    QHash<const TreeNode *, QPointer<QWidget>> m_viewers;
};
