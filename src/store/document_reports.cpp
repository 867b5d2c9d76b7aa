/*
 * Carries out or receives the document's file operations and turns their outcome into messages,
 * giving the caller a plain true or false. The document does the work first, and the message is
 * built from the result it returns. writeTreeFile sorts out refusals, then write errors, then a
 * conflict copy, and the first two end in false.
 */
#include "store/document_reports.h"

#include "controls/notice_window.h"
#include "model/document/collection_document.h"
#include "model/file_error_text.h"
#include "platform/dialogs.h"

#include <QDir>

void DocumentReports::showQuietNote(const QString &text) const
{
    m_notice.showQuietNotice(text, tx(Txt::warning_title));
}

void DocumentReports::showNotChanged(const QString &path) const
{
    m_dialogs.message(tx(Txt::outside_collection) + QDir::toNativeSeparators(path));
}

void DocumentReports::showFileError(FileError::Code code, const QString &path) const
{
    m_dialogs.information(fileErrorText(code) + QLatin1Char('\n') + tx(Txt::file_error_file)
                          + QDir::toNativeSeparators(path));
}

bool DocumentReports::writeTreeFile()
{
    // A collection with no folder has nowhere to write its tree, and that counts as success.
    if (m_document.folder().isEmpty())
        return true;
    const CollectionDocument::TreeSave save = m_document.saveTree();
    const QString path = QDir::toNativeSeparators(m_document.treeFilePath());
    switch (save.refused) {
    case CollectionDocument::TreeSave::Refused::ReadOnly:
        m_dialogs.message(tx(Txt::tree_read_only).arg(path));
        return false;
    case CollectionDocument::TreeSave::Refused::DamagedFile:
        m_dialogs.message(tx(Txt::damaged_copy_failed) + path);
        return false;
    case CollectionDocument::TreeSave::Refused::OutsideFolder:
        showNotChanged(m_document.treeFilePath());
        return false;
    case CollectionDocument::TreeSave::Refused::No:
        break;
    }
    if (save.fileError) {
        showFileError(save.fileError, m_document.treeFilePath());
        return false;
    }
    // A conflict copy is no failure: the user is told both paths and the answer is still true.
    if (!save.conflictCopy.isEmpty())
        m_dialogs.message(tx(Txt::conflict_tree).arg(path, QDir::toNativeSeparators(save.conflictCopy)));
    return true;
}

// An unchanged tree gives true without touching the disk, so false here means that a needed write
// did not happen.
bool DocumentReports::writeTreeFileIfChanged() { return m_document.isTreeModified() ? writeTreeFile() : true; }

bool DocumentReports::keepDamagedFile(const QString &path, const QString &why, Txt keptText)
{
    const DamagedCopy copy = m_document.keepDamagedFile(path);
    if (copy.kept()) {
        m_dialogs.message(why + QLatin1Char('\n') + tx(keptText) + QDir::toNativeSeparators(copy.path));
        return true;
    }
    // This message names the damaged file itself, there being no copy to name, and ends with the
    // reason the copying failed.
    m_dialogs.message(why + QLatin1Char('\n') + tx(Txt::damaged_copy_failed) + QDir::toNativeSeparators(path)
                      + QLatin1Char('\n') + fileErrorText(copy.fileError));
    return false;
}

