#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class CollectionDocument;
class DocumentReports;

// The data file of a node taken away by an edit and put back by its undo.
namespace DataFileKeeper {

// The bytes of the file, which is removed; none when there is no path or the file could not be
// read, and then the file stays: an undo could not bring it back.
std::optional<QByteArray> take(CollectionDocument &document, const QString &path);
// Writes the bytes back; a failed write is shown, naming the file, and gives false.
bool putBack(CollectionDocument &document, const DocumentReports &reports, const QString &path,
             const std::optional<QByteArray> &bytes);

} // namespace DataFileKeeper
