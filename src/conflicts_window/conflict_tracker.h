#pragma once

#include "model/conflict_copies.h"

#include <QObject>
#include <vector>

class CollectionDocument;
class OutsideChanges;

// Looks for the conflict copies of the open collection whenever its tree is read and when asked
// (the window's return to focus, a change seen on disk), marks their nodes in the tree, and says
// when copies appear that were not there at the last look.
class ConflictTracker : public QObject {
    Q_OBJECT
public:
    ConflictTracker(CollectionDocument &document, OutsideChanges &outsideChanges, QObject *parent = nullptr);

    const std::vector<ConflictCopy> &copies() const { return m_copies; }
    void refresh();

signals:
    // New copies were found; count is all of them.
    void copiesFound(int count);
    void copiesChanged();

private:
    CollectionDocument &m_document;
    std::vector<ConflictCopy> m_copies;
};
