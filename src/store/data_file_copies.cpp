/*
 * Copies a batch of files through memory, one after the other, and undoes the batch when a file
 * fails or the user stops it. copyAll lets progressFor decide whether a dialog is shown, then
 * reads, writes and records file by file. Both early exits hand the copies already finished to
 * removeAll, which takes them off the disk and out of the document's record.
 */
#include "store/data_file_copies.h"

#include "platform/safe_file.h"
#include "model/document/collection_document.h"
#include "store/document_reports.h"
#include "texts/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>

namespace DataFileCopies {

namespace {

std::unique_ptr<QProgressDialog> progressFor(QWidget *owner, const std::vector<Copy> &copies)
{
    qint64 bytes = 0;
    for (const Copy &c : copies)
        bytes += QFileInfo(c.from).size();
    // Being over one limit is enough for the dialog: 3 files of 30 MB each make 90 MB, so it
    // appears although 3 is far below 50.
    if (int(copies.size()) < kProgressFromFiles && bytes < kProgressFromBytes)
        return nullptr;
    auto progress = std::make_unique<QProgressDialog>(tx(Txt::copying_data_files), tx(Txt::copying_data_stop), 0,
                                                      int(copies.size()), owner ? owner->window() : nullptr);
    progress->setWindowTitle(tx(Txt::copying_data_title));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setValue(0);
    return progress;
}

} // namespace

bool copyAll(CollectionDocument &document, const DocumentReports &reports, QWidget *owner,
             const std::vector<Copy> &copies)
{
    const std::unique_ptr<QProgressDialog> progress = progressFor(owner, copies);
    for (size_t i = 0; i < copies.size(); ++i) {
        // A modal progress bar takes the events while it is set, so the stop is seen here.
        if (progress) {
            progress->setValue(int(i));
            if (progress->wasCanceled()) {
                // The range ends before i: a stop seen at i = 2 removes copies 0 and 1, and copy 2
                // was not begun.
                removeAll(document, {copies.begin(), copies.begin() + qsizetype(i)});
                return false;
            }
        }
        const Copy &c = copies[i];
        QByteArray bytes;
        FileError::Code code = readFileWhole(c.from, &bytes);
        // Settled before the write: a failed read blames the source, and after a good read only
        // the write can still fail, which blames the target.
        const QString &failed = code ? c.from : c.to;
        if (!code)
            code = writeFileWhole(c.to, bytes);
        if (code) {
            removeAll(document, {copies.begin(), copies.begin() + qsizetype(i)});
            if (progress)
                progress->hide();
            reports.showFileError(code, failed);
            return false;
        }
        document.recordFile(c.to, bytes);
        // A private file stays private in its new place.
        QFile::setPermissions(c.to, QFile::permissions(c.from));
    }
    return true;
}

void removeAll(CollectionDocument &document, const std::vector<Copy> &copies)
{
    for (const Copy &c : copies) {
        // A copy that could not be removed keeps its record in the document.
        if (QFile::remove(c.to))
            document.forgetFile(c.to);
    }
}

} // namespace DataFileCopies
