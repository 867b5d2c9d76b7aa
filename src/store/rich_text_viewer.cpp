#include "store/rich_text_viewer.h"

#include "platform/outside_program.h"
#include "store/dropped_files.h"
#include "store/pasted_html.h"

#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// The pictures among dropped files; none when any of them is not one.
QList<QImage> droppedPictures(const QMimeData *source)
{
    QList<QImage> pictures;
    if (!source->hasUrls())
        return pictures;
    for (const QUrl &url : source->urls()) {
        if (!url.isLocalFile())
            return {};
        QImageReader reader(url.toLocalFile());
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        pictures << image;
    }
    return pictures;
}

// What this viewer copies or drags carries it, and goes back in with everything it shows.
const QString kOwnText = QStringLiteral("application/x-pramo-formatted-text");

bool opensLinks(const QMouseEvent *event) { return event->modifiers() & Qt::ControlModifier; }

} // namespace

RichTextViewer::RichTextViewer(QWidget *parent) : QTextEdit(parent)
{
    viewport()->setMouseTracking(true);
}

void RichTextViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && opensLinks(event)) {
        const QString target = anchorAt(event->position().toPoint());
        // A bookmark inside the note has nowhere to go outside it.
        if (!target.isEmpty() && !target.startsWith(QLatin1Char('#'))) {
            openLinkTarget(target);
            event->accept();
            return;
        }
    }
    QTextEdit::mouseReleaseEvent(event);
}

void RichTextViewer::mouseMoveEvent(QMouseEvent *event)
{
    const bool link = opensLinks(event) && !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

bool RichTextViewer::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || !droppedLocalFiles(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextViewer::dropEvent(QDropEvent *event)
{
    // Only a drop reads text files: files copied in a file manager paste as before.
    m_dropping = true;
    QTextEdit::dropEvent(event);
    m_dropping = false;
}

QMimeData *RichTextViewer::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    if (!data)
        return nullptr;
    // Qt's copy makes its formats when first asked and names only those until then: asked now,
    // it keeps the mark beside them.
    data->html();
    data->setData(kOwnText, QByteArray());
    return data;
}

void RichTextViewer::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    if (const QStringList files = droppedLocalFiles(source); m_dropping && !files.isEmpty()) {
        insertDroppedFiles(files);
        return;
    }
    // Text the editor copied itself comes as text, its pictures included.
    if (source->hasImage() && !source->hasHtml()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    const QList<QImage> pictures = droppedPictures(source);
    if (!pictures.isEmpty()) {
        for (const QImage &image : pictures)
            insertPicture(image);
        return;
    }
    if (source->hasHtml() && !source->hasFormat(kOwnText)) {
        const QTextDocumentFragment kept = simplifiedHtml(source->html(), document()->defaultFont());
        // A picture copied in a browser comes as the picture and a page that only shows it.
        if (source->hasImage() && kept.toPlainText().trimmed().isEmpty())
            insertPicture(qvariant_cast<QImage>(source->imageData()));
        else
            textCursor().insertFragment(kept);
        ensureCursorVisible();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void RichTextViewer::insertDroppedFiles(const QStringList &paths)
{
    QStringList refused;
    for (const QString &path : paths) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull()) {
            insertPicture(image);
            continue;
        }
        const QString text = droppedText({path}, &refused);
        if (!text.isEmpty())
            textCursor().insertText(text);
    }
    if (!refused.isEmpty())
        emit dropRefused(refused.join(QLatin1Char('\n')));
}

void RichTextViewer::insertPicture(const QImage &image)
{
    if (image.isNull())
        return;
    const QUrl name(QStringLiteral("pramo-pasted:%1").arg(++m_pasted));
    document()->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(image.width());
    format.setHeight(image.height());
    textCursor().insertImage(format);
}
