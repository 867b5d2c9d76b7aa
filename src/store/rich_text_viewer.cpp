#include "store/rich_text_viewer.h"

#include "platform/outside_program.h"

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
    return source->hasImage() || !droppedPictures(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextViewer::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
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
    QTextEdit::insertFromMimeData(source);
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
