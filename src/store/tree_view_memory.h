#pragma once

#include <QString>

class CollectionModel;
class CollectionTree;

// How the tree of each collection was left: its open branches and its current node, kept in a
// small file of the program folder (never in the collection), so that a collection opens again
// as it was left. Nodes are named by their captions and their place among siblings of the same
// caption, so that a tree changed meanwhile still finds what is left of them; what is found no
// more is passed by. The collections used last are kept, a bounded number of them.
class TreeViewMemory {
public:
    explicit TreeViewMemory(QString filePath) : m_path(std::move(filePath)) {}

    static constexpr int kCollections = 50;
    static constexpr int kBranches = 500;

    // A failure to write is not said: the collection itself is untouched, only opened less kindly.
    void remember(const QString &collectionFolder, const CollectionTree &tree, const CollectionModel &model) const;
    void restore(const QString &collectionFolder, CollectionTree &tree, const CollectionModel &model) const;

    QString path() const { return m_path; }

private:
    QString m_path;
};
