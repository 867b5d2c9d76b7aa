/*
 * Shows a column of pictures that can be added, selected, reordered, resized, written on and
 * deleted. Four lists run in parallel by picture index: the controls, the optional source images,
 * the texts and their fonts; each control also stores its index as its position. Files, drops and
 * pastes pass fitsLimits and end in addPicture. Resizing and drawing text first call
 * makeSourceCopy, so that later scaling starts from the kept image. restackFrom places the
 * controls under one another, and updateExtent then sets the room the scroll area must cover.
 */
#include "store/image_pane.h"

#include "model/font_convert.h"
#include "formats/bmp_image.h"
#include "formats/text_font_description.h"
#include "model/read_problem_text.h"
#include "model/resample_picture.h"
#include "store/dropped_files.h"
#include "store/picture_control.h"
#include "texts/texts.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace {

// One line of the popup menu; the constructor adds the entries in the order of the table below.
struct MenuEntry {
    ImagePane::MenuItem item;
    Txt text;
};
constexpr MenuEntry kMenuEntries[] = {
    {ImagePane::MenuItem::MoveUp, Txt::pics_move_up},
    {ImagePane::MenuItem::MoveDown, Txt::pics_move_down},
    {ImagePane::MenuItem::SizeText, Txt::pics_size_text},
    {ImagePane::MenuItem::Delete, Txt::pics_delete},
    {ImagePane::MenuItem::Copy, Txt::pics_copy},
};

const QList<QByteArray> kPictureFormats = {"png", "jpeg", "jpg", "bmp"};

// QPainter cannot draw on every format a file may bring (indexed colours, for one).
QImage paintable(const QImage &image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return image;
    // An opaque indexed image becomes RGB32; one with transparency becomes ARGB32_Premultiplied,
    // so its see-through parts survive.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

ImagePane::ImagePane(QWidget *parent) : QScrollArea(parent), m_content(new QWidget), m_menu(new QMenu(this))
{
    setWidget(m_content);
    // The content fills the pane when there is room, and the minimum size from updateExtent brings
    // the scroll bars when there is not.
    setWidgetResizable(true);
    for (const MenuEntry &entry : kMenuEntries) {
        QAction *action = m_menu->addAction(tx(entry.text));
        connect(action, &QAction::triggered, this, [this, item = entry.item] { editPictures(item); });
    }
    // The pane's own key, not the window's: elsewhere Ctrl+V pastes text or the cut node.
    auto *paste = new QAction(this);
    paste->setShortcuts(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QAction::triggered, this, &ImagePane::pastePictures);
    addAction(paste);
    setAcceptDrops(true);
}

// Tests the capacity but not the pixel limits, which loadPictureFile and addPastedPicture test
// before they call it.
bool ImagePane::addPicture(const QImage &picture)
{
    if (picture.isNull() || count() >= kCapacity)
        return false;
    auto *control = new PictureControl(picture, m_content);
    control->setPosition(count());
    connect(control, &PictureControl::clicked, this, &ImagePane::selectPicture);
    m_pictures.push_back(control);
    // Each list must grow together with m_pictures; an empty source means that none has been kept
    // for this picture yet.
    m_sources.emplace_back();
    m_texts.append(QString());
    m_fonts.append(QString());
    restackFrom(count() - 1);
    control->show();
    updateExtent();
    return true;
}

bool ImagePane::loadPictureFile(const QString &path, QString *error)
{
    if (error)
        error->clear();
    // A full pane fails with the error left empty, and addPictureFiles then has nothing to report
    // for the file.
    if (count() >= kCapacity)
        return false;
    QImageReader reader(path);
    // The content decides and not the file name, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    const bool known = kPictureFormats.contains(reader.format().toLower());
    // The pane takes no more than its data file may hold when read back; the header gives the
    // size before any pixel memory is taken, and Qt's own lower limit would refuse first, with
    // words of its own.
    if (known && !fitsLimits(reader.size(), path, error))
        return false;
    // Four bytes a pixel, in megabytes: a limit of 100,000,000 pixels would give 400,000,000 /
    // 1,048,576 = 381, and the 1 covers the part rounded off.
    reader.setAllocationLimit(int(PictureLimits().pixels * 4 / (1 << 20)) + 1);
    const QImage picture = known ? reader.read() : QImage();
    // The decoded size is tested as well, because fitsLimits lets a size pass that the header
    // could not give.
    if (!picture.isNull() && !fitsLimits(picture.size(), path, error))
        return false;
    if (picture.isNull()) {
        if (error) {
            *error = tx(Txt::pics_not_picture) + "-" + QDir::toNativeSeparators(path);
            if (known)
                *error += " (" + reader.errorString() + ")";
        }
        return false;
    }
    return addPicture(picture);
}

bool ImagePane::addPastedPicture(const QImage &picture, QString *error)
{
    if (error)
        error->clear();
    if (count() >= kCapacity || picture.isNull())
        return false;
    if (!fitsLimits(picture.size(), tx(Txt::pics_clipboard), error))
        return false;
    return addPicture(picture);
}

void ImagePane::pastePictures()
{
    if (m_readOnly || count() >= kCapacity)
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Files go before image data when the clipboard offers both.
    if (const QStringList files = droppedLocalFiles(data); !files.isEmpty()) {
        addPictureFiles(files);
        return;
    }
    if (!data || !data->hasImage()) {
        emit refused(tx(Txt::pics_no_clipboard_picture));
        return;
    }
    QString error;
    // The full pane was turned away above, so a failure with an empty error means the clipboard
    // image was null.
    if (addPastedPicture(qvariant_cast<QImage>(data->imageData()), &error))
        emit picturesAdded();
    else
        emit refused(error.isEmpty() ? tx(Txt::pics_no_clipboard_picture) : error);
}

// A file that fails does not stop the rest: with one bad file among three, two are added,
// picturesAdded is sent once, and refused then carries the one error.
void ImagePane::addPictureFiles(const QStringList &paths)
{
    QStringList errors;
    bool added = false;
    for (const QString &path : paths) {
        QString error;
        if (loadPictureFile(path, &error))
            added = true;
        else if (!error.isEmpty())
            errors << error;
    }
    if (added)
        emit picturesAdded();
    if (!errors.isEmpty())
        emit refused(errors.join(QLatin1Char('\n')));
}

void ImagePane::copySelectedPicture()
{
    // Sent before the image is read, so whatever a directly connected slot changes in the pane is
    // already in the copy.
    emit picturesWanted();
    QGuiApplication::clipboard()->setImage(displayedImage(m_selected));
}

void ImagePane::dragEnterEvent(QDragEnterEvent *event)
{
    // Whatever comes as addresses is taken, so that the drop can say why it is refused.
    if (!m_readOnly && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ImagePane::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_readOnly && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ImagePane::dropEvent(QDropEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    if (dropsOtherThanFiles(event->mimeData()))
        emit refused(tx(Txt::drop_not_file));
    else
        addPictureFiles(droppedLocalFiles(event->mimeData()));
}

bool ImagePane::fitsLimits(QSize size, const QString &path, QString *error) const
{
    if (!size.isValid())
        return true;
    // Widened before the multiplication: 50,000 x 50,000 is 2,500,000,000, more than a 32-bit int
    // holds.
    const qint64 pixels = qint64(size.width()) * size.height();
    qint64 held = 0;
    for (int i = 0; i < count(); ++i) {
        // The kept source is what counts: a 4000 x 3000 picture shown at 400 x 300 still holds
        // 12,000,000 pixels and not 120,000.
        const QSize stored = m_sources[size_t(i)] ? m_sources[size_t(i)]->size() : m_pictures[size_t(i)]->image().size();
        held += qint64(stored.width()) * stored.height();
    }
    const PictureLimits limits;
    QString why;
    // The picture is tested alone, then against the room left: with a total of 100 and 70 held, 30
    // more pixels fit and 31 do not.
    if (pixels > limits.pixels)
        why = tx(Txt::picture_too_large).arg(QString::number(size.width()), QString::number(size.height()),
                                            megapixelText(limits.pixels));
    else if (pixels > limits.filePixels - held)
        why = tx(Txt::pictures_too_large).arg(megapixelText(limits.filePixels));
    if (why.isEmpty())
        return true;
    if (error)
        *error = why + QDir::toNativeSeparators(path);
    return false;
}

void ImagePane::selectPicture(PictureControl *control)
{
    if (m_selectionLocked && m_selectionLocked())
        return;
    const int index = control ? control->position() : -1;
    // The position must lead back to the same control; a null control has index -1 and stops here
    // too.
    if (!valid(index) || m_pictures[size_t(index)] != control)
        return;
    if (valid(m_selected))
        m_pictures[size_t(m_selected)]->setSelected(false);
    // A click on the selected picture clears the selection, whereas moveSelection leaves it in
    // place.
    m_selected = m_selected == index ? -1 : index;
    if (valid(m_selected))
        control->setSelected(true);
    emit selectionChanged(m_selected);
}

void ImagePane::moveSelection(int index)
{
    if ((m_selectionLocked && m_selectionLocked()) || !valid(index))
        return;
    PictureControl *control = m_pictures[size_t(index)];
    // Done before the early return, so a key press brings the selected picture back into view even
    // when the selection stays the same.
    ensureWidgetVisible(control, 0, 0);
    if (index == m_selected)
        return;
    if (valid(m_selected))
        m_pictures[size_t(m_selected)]->setSelected(false);
    m_selected = index;
    control->setSelected(true);
    emit selectionChanged(m_selected);
}

void ImagePane::keyPressEvent(QKeyEvent *event)
{
    const bool none = !valid(m_selected);
    // -1 is not a valid index and marks a key not handled here. With five pictures, Down at index
    // 4 gives min(5, 4) = 4 and stays; with none, End gives -1 and Home gives an invalid 0, so
    // both scroll.
    int to = -1;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Down: to = none ? 0 : qMin(m_selected + 1, count() - 1); break;
        case Qt::Key_Up: to = none ? 0 : qMax(m_selected - 1, 0); break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = count() - 1; break;
        default: break;
        }
    }
    // Without pictures, and for every other key, the pane scrolls as it always did.
    if (!valid(to)) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    moveSelection(to);
}

void ImagePane::editPictures(MenuItem item)
{
    if (!valid(m_selected))
        return;
    const int index = m_selected;
    switch (item) {
    case MenuItem::MoveUp:
        // Moving up is the swap of the pair that starts one higher: for index 3, pictures 2 and 3
        // change places.
        if (index > 0)
            swapWithNext(index - 1);
        break;
    case MenuItem::MoveDown:
        if (index < count() - 1)
            swapWithNext(index);
        break;
    case MenuItem::SizeText:
        emit sizeTextRequested(index);
        break;
    case MenuItem::Delete:
        deletePicture(index);
        break;
    case MenuItem::Copy:
        copySelectedPicture();
        break;
    default:
        break;
    }
}

// Scales from the kept source and not from the shown image, so shrinking and growing again does
// not add up losses. Text drawn on the shown image is not carried over, though m_texts still holds
// it.
bool ImagePane::resizePicture(int index, int width, int height, bool restack)
{
    if (!makeSourceCopy(index))
        return false;
    const QImage &source = *m_sources[size_t(index)];
    const QImage picture =
        source.size() == QSize(width, height) ? source : resamplePicture(source, width, height);
    return setResizedPicture(index, picture, restack);
}

bool ImagePane::setResizedPicture(int index, const QImage &picture, bool restack)
{
    if (!makeSourceCopy(index) || picture.isNull())
        return false;
    m_pictures[size_t(index)]->setImage(picture);
    // Without restack the pictures below keep their places, which fits a caller that leaves the
    // size unchanged, such as clearImageText.
    if (restack)
        restackFrom(index + 1);
    updateExtent();
    emit pictureResized(index);
    return true;
}

// Replaces just the shown image: no source is kept, nothing below moves and no signal is sent.
// restoreSourcePicture can undo it if a source was kept earlier.
bool ImagePane::showPreview(int index, const QImage &picture)
{
    if (!valid(index) || picture.isNull())
        return false;
    m_pictures[size_t(index)]->setImage(picture);
    updateExtent();
    return true;
}

bool ImagePane::drawImageText(const FontSpec &font, int index, const QString &text)
{
    if (!makeSourceCopy(index))
        return false;
    PictureControl *control = m_pictures[size_t(index)];
    // Drawing starts from the shown image, so a second text lands on top of the first unless
    // clearImageText has renewed the image in between.
    QImage picture = paintable(control->image());
    {
        // The painter lives in its own block, so that it has finished with the picture before the
        // control receives it.
        QPainter painter(&picture);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(toQFont(font));
        painter.setPen(fontColor(font));
        // drawText takes the baseline: with an ascent of 12 it lies at y = 12, and the letters
        // reach up to the top edge.
        painter.drawText(QPoint(0, painter.fontMetrics().ascent()), text);
    }
    control->setImage(picture);
    m_texts[index] = text;
    m_fonts[index] = text.isEmpty() ? QString() : textFontToDescription(font);
    emit textDrawn(index);
    return true;
}

bool ImagePane::drawImageText(const QFont &font, const QColor &color, int index, const QString &text)
{
    return drawImageText(fromQFont(font, color), index, text);
}

bool ImagePane::makeSourceCopy(int index)
{
    if (!valid(index))
        return false;
    // Kept once and not replaced afterwards; otherwise an image already resized or written on
    // would become the new starting point.
    if (!m_sources[size_t(index)])
        m_sources[size_t(index)] = m_pictures[size_t(index)]->image();
    return true;
}

// The source stays kept afterwards, so this can be repeated; the pictures below are restacked
// because the height may change.
bool ImagePane::restoreSourcePicture(int index)
{
    if (!valid(index) || !m_sources[size_t(index)])
        return false;
    m_pictures[size_t(index)]->setImage(*m_sources[size_t(index)]);
    restackFrom(index + 1);
    updateExtent();
    emit pictureResized(index);
    return true;
}

bool ImagePane::clearImageText(int index)
{
    if (!valid(index))
        return false;
    const QSize size = m_pictures[size_t(index)]->image().size();
    // Rescaling the source to the shown size wipes the letters and keeps the size: an 800 x 600
    // source shown at 400 x 300 is resampled to 400 x 300. Without a source drawImageText has not
    // run, and clearing the two strings is enough.
    if (m_sources[size_t(index)] && !resizePicture(index, size.width(), size.height(), false))
        return false;
    m_texts[index].clear();
    m_fonts[index].clear();
    return true;
}

QImage ImagePane::displayedImage(int index) const
{
    return valid(index) ? m_pictures[size_t(index)]->image() : QImage();
}

// None is also the answer for a valid index whose source has not been kept yet.
std::optional<QImage> ImagePane::sourceCopy(int index) const
{
    return valid(index) ? m_sources[size_t(index)] : std::nullopt;
}

QString ImagePane::imageText(int index) const { return valid(index) ? m_texts[index] : QString(); }

QString ImagePane::textFont(int index) const { return valid(index) ? m_fonts[index] : QString(); }

PictureControl *ImagePane::pictureControl(int index) const
{
    return valid(index) ? m_pictures[size_t(index)] : nullptr;
}

void ImagePane::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_readOnly)
        return;
    m_menu->popup(event->globalPos());
    event->accept();
}

void ImagePane::swapWithNext(int upper)
{
    const int lower = upper + 1;
    const int from = m_selected;
    // The selection follows its picture: with upper = 2, a selected 2 becomes 3 and a selected 3
    // becomes 2. This needs the selected picture to be one of the pair, as it is in both calls
    // from editPictures.
    const int to = from == upper ? lower : upper;
    // Read before the swap, while this control is still the higher one; the picture that moves up
    // takes over its top edge.
    const int top = m_pictures[size_t(upper)]->y();
    std::swap(m_pictures[size_t(upper)], m_pictures[size_t(lower)]);
    std::swap(m_sources[size_t(upper)], m_sources[size_t(lower)]);
    m_texts.swapItemsAt(upper, lower);
    m_fonts.swapItemsAt(upper, lower);
    m_pictures[size_t(upper)]->setPosition(upper);
    m_pictures[size_t(lower)]->setPosition(lower);
    // The two heights add up as before, so the pictures further down keep their places.
    m_pictures[size_t(upper)]->move(kLeftEdge, top);
    m_pictures[size_t(lower)]->move(kLeftEdge, m_pictures[size_t(upper)]->geometry().bottom() + 1 + kGap);
    m_selected = to;
    updateExtent();
    emit pictureMoved(from, to);
    emit selectionChanged(m_selected);
}

void ImagePane::deletePicture(int index)
{
    // The index must be valid, which editPictures has checked; deleting the control also takes it
    // out of m_content.
    delete m_pictures[size_t(index)];
    m_pictures.erase(m_pictures.begin() + index);
    m_sources.erase(m_sources.begin() + index);
    m_texts.removeAt(index);
    m_fonts.removeAt(index);
    for (int i = index; i < count(); ++i)
        m_pictures[size_t(i)]->setPosition(i);
    // With picture 4 selected, deleting 2 makes the selection 3, still the same picture; deleting
    // 4 itself leaves none selected.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    // Positions and selection are settled first, and the signals come last, so a slot finds lists
    // and layout in agreement.
    restackFrom(index);
    updateExtent();
    emit pictureRemoved(index);
    emit selectionChanged(m_selected);
}

void ImagePane::restackFrom(int index)
{
    // Runs downwards because each place comes from the control above, already moved. An index
    // equal to count(), as after a change to the last picture, does nothing.
    for (int i = std::max(index, 0); i < count(); ++i) {
        // bottom() is the last row inside the control: a top of 10 and a height of 100 give 109,
        // so the gap starts at 110.
        const int top = i == 0 ? kTopMargin : m_pictures[size_t(i - 1)]->geometry().bottom() + 1 + kGap;
        m_pictures[size_t(i)]->move(kLeftEdge, top);
    }
}

void ImagePane::updateExtent()
{
    // Starts null, so that without pictures the minimum size falls back to zero and the scroll
    // bars go.
    QRect extent;
    for (const PictureControl *control : m_pictures)
        extent |= control->geometry();
    // One pixel of room on the far sides as well, so that the last frame is not cut by the edge.
    m_content->setMinimumSize(extent.isNull() ? QSize(0, 0) : QSize(extent.right() + 2, extent.bottom() + 2));
}
