/*
 * Carries the shown data out to a file the user names, and a picture file into the shown pane.
 * Both commands start from the viewer on screen and end quietly when there is none or the user
 * cancels the dialog. Export turns the viewer's content into bytes before it asks for a path,
 * while loading asks first and leaves reading and checking to the pane.
 */
#include "store/node_data_commands.h"

#include "formats/plain_text_file.h"
#include "formats/settings_file.h"
#include "model/rtf_text_document.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "store/document_reports.h"
#include "store/image_pane.h"
#include "store/node_data_store.h"
#include "store/workspace.h"
#include "texts/file_filter.h"

#include <QBuffer>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void NodeDataCommands::exportNodeData()
{
    QWidget *viewer = m_workspace.shownViewer();
    if (!viewer)
        return;
    QString filter, ext;
    QByteArray bytes;
    // The static casts below rely on the kind found here.
    switch (Workspace::kindOf(viewer)) {
    case DataKind::PlainText:
        filter = fileFilter(Txt::filter_text_files, QStringLiteral("*.txt"));
        ext = QStringLiteral("*.txt");
        bytes = writePlainTextExport(NodeDataStore::plainLines(static_cast<QPlainTextEdit *>(viewer)));
        break;
    case DataKind::FormattedText:
        filter = fileFilter(Txt::filter_rtf_files, QStringLiteral("*.rtf"));
        ext = QStringLiteral("*.rtf");
        bytes = documentToRtf(static_cast<QTextEdit *>(viewer)->document());
        break;
    case DataKind::Images: {
        auto *pane = static_cast<ImagePane *>(viewer);
        if (pane->selectedIndex() < 0)
            return;
        pane->settlePictures();
        filter = fileFilter(Txt::filter_png_files, QStringLiteral("*.png"));
        ext = QStringLiteral("*.png");
        bytes = pngBytes(pane->displayedImage(pane->selectedIndex()));
        break;
    }
    case DataKind::None:
        return;
    }
    const QString path =
        m_dialogs.saveFile(tx(Txt::save_to_file_title), filter, m_settings.path_data, ext);
    if (path.isEmpty())
        return;
    if (const FileError::Code code = writeFileWhole(path, bytes))
        m_reports.showFileError(code, path);
}

void NodeDataCommands::loadPicture()
{
    ImagePane *pane = qobject_cast<ImagePane *>(m_workspace.shownViewer());
    // Checked before the dialog, so nobody picks a file that a full or read-only pane would not
    // take.
    if (!pane || pane->isReadOnly() || pane->count() >= ImagePane::kCapacity)
        return;
    const QString path = m_dialogs.openPicture(
        tx(Txt::load_picture_title), fileFilter(Txt::filter_picture_files, QStringLiteral("*.png;*.jpg;*.bmp")),
        QDir::current().filePath(QStringLiteral("DataA")), QStringLiteral("*.png"));
    if (path.isEmpty())
        return;
    QString error;
    // A failure with an empty error means a full pane and stays silent; other failures bring their
    // reason.
    if (pane->loadPictureFile(path, &error))
        m_workspace.markDataChanged(pane);
    else if (!error.isEmpty())
        m_dialogs.message(error);
}
