#include "store/node_data_store.h"

#include "model/font_convert.h"
#include "pictures/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/text_font_description.h"
#include "model/collection_folder.h"
#include "model/read_problem_text.h"
#include "model/rtf_text_document.h"
#include "model/sync_tool_files.h"
#include "platform/dialogs.h"
#include "platform/file_error.h"
#include "platform/mapped_file.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"
#include "store/document_reports.h"
#include "store/node_viewer_factory.h"
#include "store/image_pane.h"
#include "store/plain_text_fill.h"
#include "store/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A viewer showing a data file that was still being written when it was read.
constexpr char kHalfWritten[] = "pramoHalfWritten";

QList<PictureRecord> paneRecords(ImagePane *pane)
{
    pane->settlePictures();
    QList<PictureRecord> records;
    for (int i = 0; i < pane->count(); ++i) {
        PictureRecord r;
        if (const auto source = pane->sourceCopy(i)) {
            r.picture = *source;
            r.displaySize = pane->displayedImage(i).size();
        } else {
            r.picture = pane->displayedImage(i);
        }
        r.text = pane->imageText(i);
        r.textFont = pane->textFont(i);
        records << r;
    }
    return records;
}

} // namespace

QStringList NodeDataStore::plainLines(const QPlainTextEdit *viewer)
{
    const QString text = viewer->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

QString NodeDataStore::existingDataFile(const TreeNode *node)
{
    const QString path = m_workspace.document().dataFilePath(node);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        const QString shown = QDir(CollectionFolder::resPath(m_workspace.document().folder()))
                                  .filePath(node->data()->fileName());
        m_dialogs.message(tx(Txt::no_data_on_disk) + QLatin1Char('-') + shown);
        return {};
    }
    return path;
}

bool NodeDataStore::readDataFile(const TreeNode *node, QByteArray *bytes)
{
    const QString path = existingDataFile(node);
    if (path.isEmpty())
        return false;
    if (const FileError::Code code = readFileWhole(path, bytes, dataFileSizeLimit(node->data()->kind()))) {
        m_reports.showFileError(code, path);
        return false;
    }
    m_workspace.document().recordFile(path, *bytes);
    return true;
}

QString NodeDataStore::damageText(const ReadProblem &problem) const
{
    return tx(Txt::data_damaged) + readProblemText(problem);
}

// The text viewers load alike: an existing viewer is shown as it is; otherwise one is made and
// filled from the data file when the data was ever saved.
template <typename Viewer, typename Fill>
bool NodeDataStore::loadTextViewer(TreeNode *node, Fill fill)
{
    if (auto *viewer = qobject_cast<Viewer *>(m_workspace.viewers().viewer(node))) {
        m_workspace.setCurrentViewer(viewer);
        return true;
    }
    QByteArray bytes;
    const bool named = !node->data()->fileName().isEmpty();
    const bool read = named && readDataFile(node, &bytes);
    auto *viewer = static_cast<Viewer *>(m_workspace.viewerFactory().createViewer(node, node->data()->kind()));
    if (named && !read)
        return false;
    if (named) {
        // Read-only before the text goes in: a text filled in pieces keeps it when complete.
        if (showsALink(node))
            viewer->setReadOnly(true);
        fill(viewer, bytes);
    }
    return true;
}

bool NodeDataStore::showsHalfWritten(const TreeNode *node, QWidget *viewer)
{
    // A file that changes while it is read, or whose new version a sync tool is receiving, reads
    // as damaged only because it is not complete yet: it is shown as it is, never repaired by a
    // save, and read again once it changes.
    const QString path = m_workspace.document().dataFilePath(node);
    const std::optional<FileRecord> read = m_workspace.document().fileRecord(path);
    const QFileInfo info(path);
    if (!isBeingReceived(info.path(), info.fileName()) && read && read->heldBy(path))
        return false;
    viewer->setProperty(kHalfWritten, true);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        plain->setReadOnly(true);
    else if (auto *rich = qobject_cast<QTextEdit *>(viewer))
        rich->setReadOnly(true);
    else if (auto *pane = qobject_cast<ImagePane *>(viewer))
        pane->setReadOnly(true);
    m_dialogs.message(tx(Txt::data_file_half_written) + QDir::toNativeSeparators(path));
    return true;
}

bool NodeDataStore::isHalfWritten(const QWidget *viewer)
{
    return viewer && viewer->property(kHalfWritten).toBool();
}

bool NodeDataStore::showsALink(const TreeNode *node) const
{
    const QString path = m_workspace.document().dataFilePath(node);
    if (!CollectionFolder::isLink(path))
        return false;
    m_dialogs.message(tx(Txt::data_file_is_link) + QDir::toNativeSeparators(path));
    return true;
}

bool NodeDataStore::loadPlainText(TreeNode *node)
{
    return loadTextViewer<QPlainTextEdit>(node, [this, node](QPlainTextEdit *viewer, const QByteArray &bytes) {
        const QSignalBlocker quiet(viewer);
        PlainTextPieces text(bytes);
        const PlainTextFile file = text.head();
        // The font first, so that a big text is laid out once.
        if (file.font)
            NodeViewerFactory::applyFont(viewer, *file.font);
        // Read-only before the fill, which keeps it when complete.
        const bool halfWritten = file.problem.isSet() && showsHalfWritten(node, viewer);
        PlainTextFill::start(*viewer, std::move(text));
        if (file.fontUnreadable)
            m_dialogs.message(tx(Txt::data_conversion_error));
        if (file.problem.isSet() && !halfWritten)
            m_reports.keepDamagedFile(m_workspace.document().dataFilePath(node), damageText(file.problem), Txt::data_file_kept);
    });
}

bool NodeDataStore::loadRichText(TreeNode *node)
{
    return loadTextViewer<QTextEdit>(node, [this, node](QTextEdit *viewer, const QByteArray &bytes) {
        const QSignalBlocker quiet(viewer->document());
        const RtfReadStatus status = loadRtfIntoDocument(bytes, viewer->document());
        if (status.damaged && !showsHalfWritten(node, viewer))
            m_reports.keepDamagedFile(m_workspace.document().dataFilePath(node), damageText(status.problem), Txt::data_file_kept);
    });
}

bool NodeDataStore::loadImages(TreeNode *node)
{
    if (auto *pane = qobject_cast<ImagePane *>(m_workspace.viewers().viewer(node))) {
        m_workspace.setCurrentViewer(pane);
        return true;
    }
    ImagePane *pane = m_workspace.viewerFactory().createImagePane(node);
    if (node->data()->fileName().isEmpty())
        return true;
    // Mapped, not read: the pictures are decoded into memory of their own, and a copy of a file of
    // hundreds of megabytes first cost as much as the decoding.
    const QString path = existingDataFile(node);
    if (path.isEmpty())
        return false;
    PictureRecords file;
    {
        MappedFile mapped;
        FileError::Code code = mapped.open(path, dataFileSizeLimit(node->data()->kind()));
        if (!code) {
            file = readPictureRecords(mapped.bytes());
            // What was decoded from a file cut short meanwhile is not the file: read as failed.
            code = mapped.wasCutShort() ? FileError::ReadFailed : FileError::None;
            if (!code)
                m_workspace.document().recordFile(path, mapped.bytes());
        }
        if (code) {
            m_reports.showFileError(code, path);
            return false;
        }
    }
    if (showsALink(node))
        pane->setReadOnly(true);
    Dialogs &dialogs = m_dialogs;
    const QSignalBlocker quiet(pane);
    for (const PictureRecord &r : file.records) {
        if (!pane->addPicture(r.picture))
            break;
        const int i = pane->count() - 1;
        if (r.hasSizePart()) {
            pane->makeSourceCopy(i);
            if (r.displaySize)
                pane->resizePicture(i, r.displaySize->width(), r.displaySize->height(), true);
            else
                dialogs.message(tx(Txt::data_conversion_error));
        }
        if (!r.text.isEmpty()) {
            const std::optional<FontSpec> font = textFontFromDescription(r.textFont);
            if (!font)
                dialogs.message(tx(Txt::data_conversion_error));
            pane->drawImageText(font.value_or(FontSpec{QStringLiteral("Arial")}), i, r.text);
        }
    }
    // What is not in the pane is not in the file after the next save.
    QStringList lost;
    if (file.problem.isSet())
        lost << damageText(file.problem);
    if (const qsizetype left = file.records.size() - pane->count())
        lost << tx(Txt::pictures_not_loaded).arg(QString::number(ImagePane::kCapacity), QString::number(left));
    if (file.problem.isSet() && showsHalfWritten(node, pane))
        return true;
    if (!lost.isEmpty())
        m_reports.keepDamagedFile(m_workspace.document().dataFilePath(node), lost.join(QLatin1Char('\n')), Txt::data_file_kept);
    return true;
}

void NodeDataStore::showNodeData(TreeNode *oldNode, TreeNode *newNode)
{
    if (oldNode && oldNode->hasData() && m_workspace.viewers().viewer(oldNode)) {
        if (m_workspace.document().hasPendingData())
            saveNodeData(oldNode);
        // The save may have let the viewer go, to show the file anew next time; a file that was
        // still being written is read again.
        if (isHalfWritten(m_workspace.viewers().viewer(oldNode)))
            m_workspace.viewers().release(oldNode);
        else if (QWidget *viewer = m_workspace.viewers().viewer(oldNode))
            viewer->hide();
    }

    if (newNode && newNode->hasData()) {
        const DataKind kind = newNode->data()->kind();
        bool loaded = false;
        if (kind == DataKind::PlainText)
            loaded = loadPlainText(newNode);
        else if (kind == DataKind::FormattedText)
            loaded = loadRichText(newNode);
        else if (kind == DataKind::Images)
            loaded = loadImages(newNode);
        if (QWidget *viewer = m_workspace.viewers().viewer(newNode)) {
            viewer->setVisible(loaded);
            if (loaded)
                viewer->raise();
            // A text never saved starts in the configured font.
            if (loaded && kind == DataKind::PlainText && static_cast<QPlainTextEdit *>(viewer)->document()->isEmpty())
                m_workspace.viewerFactory().applyConfiguredFont(viewer, kind);
            if (loaded && kind == DataKind::FormattedText && static_cast<QTextEdit *>(viewer)->document()->isEmpty())
                m_workspace.viewerFactory().applyConfiguredFont(viewer, kind);
        }
    }

    // The buttons go by what is on screen, not by the kind of the node left.
    m_workspace.announceShown(m_workspace.shownViewerOf(newNode));
    // A kind chosen for one node is never offered for the next.
    m_workspace.offerKindChoice(newNode && newNode->childCount() == 0 && !newNode->hasData());

    m_reports.writeTreeFileIfChanged();
}

// A note's tables are lines of text in the editor: before the first save writes them so, the file
// as it was is kept beside it, as a damaged file is (and when that fails, the save goes elsewhere).
void NodeDataStore::keepFlattenedTables(QTextDocument *document, const QString &path)
{
    if (!flattensTables(document))
        return;
    if (!path.isEmpty() && QFileInfo::exists(path))
        m_reports.keepDamagedFile(path, tx(Txt::rtf_tables_as_text), Txt::data_file_kept);
    forgetFlattenedTables(document);
}

bool NodeDataStore::saveNodeData(TreeNode *node, bool writeTree)
{
    if (!node || !node->hasData())
        return true;
    CollectionDocument &document = m_workspace.document();
    QWidget *viewer = m_workspace.viewers().viewer(node);
    // A file still being written is not ours to repair, and its viewer takes no edit.
    if (!viewer || isHalfWritten(viewer))
        return true;
    // Never a part of the text.
    PlainTextFill::finish(viewer);
    // Nothing unedited is written: its file holds what is on screen, or what someone else put
    // there since, which the node then shows.
    if (!m_workspace.viewers().isUnsaved(node)) {
        const QString own = document.dataFilePath(node);
        const std::optional<FileRecord> read = own.isEmpty() ? std::nullopt : document.fileRecord(own);
        if (read && QFileInfo(own).isFile()) {
            if (!read->heldBy(own)) {
                const bool shown = m_workspace.shownViewerOf(node) != nullptr;
                reloadNodeData(node);
                if (shown)
                    m_reports.showQuietNote(tx(Txt::data_reloaded).arg(node->caption()));
            }
            if (writeTree)
                m_reports.writeTreeFileIfChanged();
            return true;
        }
    }
    const DataKind kind = node->data()->kind();
    // A name that is not a plain file name (a reference reaching outside Res) is never written to,
    // nor a link, nor a damaged file that could not be copied aside: the data gets a fresh name, as
    // data never saved does. Nothing is written where the collection's folder does not reach
    // (Res a link to another folder): the edit stays pending.
    const QString res = CollectionFolder::resPath(document.folder());
    QDir().mkpath(res);
    QString path = document.dataFilePath(node, CollectionDocument::FileUse::Change);
    if (kind == DataKind::FormattedText)
        keepFlattenedTables(static_cast<QTextEdit *>(viewer)->document(), path);
    if (path.isEmpty() || !document.mayWriteOver(path)) {
        const QString name = CollectionFolder::newDataFileName(document.folder(), dataKindCode(kind));
        const QString fresh = QDir(res).filePath(name);
        if (!document.mayChange(fresh)) {
            // Res lies elsewhere: the user knows the node's file, or else its folder, never the
            // name just drawn, which exists nowhere.
            const QString own = document.dataFilePath(node);
            m_reports.showNotChanged(own.isEmpty() ? res : own);
            return false;
        }
        // The name goes into the tree file, which may be one not read whole.
        if (!document.setDataFileName(node, name)) {
            m_dialogs.message(tx(Txt::tree_read_only_new_data));
            return false;
        }
        path = fresh;
    }

    QByteArray bytes;
    switch (kind) {
    case DataKind::PlainText: {
        const auto *plain = static_cast<QPlainTextEdit *>(viewer);
        bytes = writePlainTextFile(fromQFont(plain->font(), plain->palette().color(QPalette::Text)), plainLines(plain));
        break;
    }
    case DataKind::FormattedText:
        bytes = documentToRtf(static_cast<QTextEdit *>(viewer)->document());
        break;
    case DataKind::Images:
        bytes = writePictureRecords(paneRecords(static_cast<ImagePane *>(viewer)));
        break;
    case DataKind::None:
        return true;
    }
    const FileReplace replace = document.replaceFile(path, bytes);
    if (replace.fileError) {
        m_reports.showFileError(replace.fileError, path);
        return false;
    }
    m_workspace.viewers().setUnsaved(node, false);
    document.setDataPending(!m_workspace.viewers().unsavedNodes().isEmpty());
    if (!replace.conflictCopy.isEmpty()) {
        // Both versions are on disk now; the node shows the one in its file.
        m_dialogs.message(tx(Txt::conflict_data)
                                          .arg(node->caption(), QDir::toNativeSeparators(path),
                                               QDir::toNativeSeparators(replace.conflictCopy)));
        reloadNodeData(node);
    }
    if (writeTree)
        m_reports.writeTreeFileIfChanged();
    return true;
}

void NodeDataStore::reloadNodeData(TreeNode *node)
{
    const bool shown = m_workspace.currentNode() == node && m_workspace.shownViewerOf(node);
    m_workspace.viewers().release(node);
    if (shown)
        showNodeData(nullptr, node);
}

bool NodeDataStore::saveSelectedNodeData(bool writeTree)
{
    // A data save may write the tree too, and then with the caption being typed.
    m_workspace.commitTreeEditor();
    TreeNode *current = m_workspace.currentNode();
    bool ok = saveNodeData(current, writeTree);
    // Nodes left while their save failed are tried again with the next save; the current one
    // was just tried, and a second failure would only repeat its message.
    for (TreeNode *node : m_workspace.viewers().unsavedNodes()) {
        if (node != current)
            ok = saveNodeData(node, writeTree) && ok;
    }
    return ok;
}

bool NodeDataStore::savePendingChanges()
{
    m_workspace.commitTreeEditor();
    // The viewers go with the nodes of the collection: an edit not yet written would be lost.
    // The tree is written once, after the data saves that may name files in it.
    const bool dataSaved = !m_workspace.document().hasPendingData() || saveSelectedNodeData(false);
    return m_reports.writeTreeFileIfChanged() && dataSaved;
}
