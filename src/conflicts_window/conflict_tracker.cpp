/*
 * Keeps the known conflict copies in step with the open collection's folder. Each refresh()
 * compares a new scan with the last one, stores it, passes the affected data files to the tree
 * model and only then emits, so listeners already read the new list.
 */
#include "conflict_tracker.h"

#include "model/collection_folder.h"
#include "model/document/collection_document.h"
#include "store/outside_changes.h"

#include <QSet>
#include <algorithm>

ConflictTracker::ConflictTracker(CollectionDocument &document, OutsideChanges &outsideChanges, QObject *parent)
    : QObject(parent), m_document(document)
{
    connect(&document.model(), &QAbstractItemModel::modelReset, this, &ConflictTracker::refresh);
    // A sync writes its copies beside the files it changes: every look at those looks for copies.
    connect(&outsideChanges, &OutsideChanges::conflictCopyChanged, this, &ConflictTracker::refresh);
}

void ConflictTracker::refresh()
{
    const QString folder = m_document.folder();
    std::vector<ConflictCopy> found = folder.isEmpty() ? std::vector<ConflictCopy>() : findConflictCopies(folder);
    // Compared before m_copies is replaced. Going from copies A and B to B alone is a change but
    // brings nothing new, so only copiesChanged follows.
    const bool anyNew = std::any_of(found.begin(), found.end(), [this](const ConflictCopy &c) {
        return std::find(m_copies.begin(), m_copies.end(), c) == m_copies.end();
    });
    const bool changed = found != m_copies;
    m_copies = std::move(found);

    QSet<QString> dataFiles;
    const QString res = CollectionFolder::resFolderName() + QLatin1Char('/');
    for (const ConflictCopy &c : m_copies) {
        if (c.original.startsWith(res))
            dataFiles.insert(c.original.mid(res.size()));
    }
    // A model reset caused from here would come back through modelReset and run refresh() again.
    m_document.model().setConflictFiles(dataFiles);
    if (changed)
        emit copiesChanged();
    if (anyNew)
        emit copiesFound(int(m_copies.size()));
}
