#pragma once

#include <QString>
#include <vector>

class CollectionDocument;
class DocumentReports;
class QWidget;

// Data files copied from one collection's Res into the open collection's, for a save into
// another folder and for nodes pasted from elsewhere. The copies are all made or none stays.
namespace DataFileCopies {

struct Copy {
    QString from;
    QString to; // not there yet
};

// From this many files, or this many bytes, a progress bar shows the copying and lets it stop.
inline constexpr int kProgressFromFiles = 50;
inline constexpr qint64 kProgressFromBytes = qint64(64) << 20;

// Copies each file whole and safely, with its permissions, and records it in the document. A file
// that cannot be read or written is said, naming it; then, and when the user stops the copying,
// the copies made so far go again and the answer is false. The progress bar stands over owner's
// window.
bool copyAll(CollectionDocument &document, const DocumentReports &reports, QWidget *owner,
             const std::vector<Copy> &copies);
// Removes the copies again, for a save or paste that failed after them.
void removeAll(CollectionDocument &document, const std::vector<Copy> &copies);

} // namespace DataFileCopies
