#include "zoom/zoom_window.h"

#include "controls/image_button.h"
#include "controls/label_name.h"
#include "controls/window_place.h"
#include "formats/text_font_description.h"
#include "model/font_convert.h"
#include "model/resample_picture.h"
#include "model/zoom_resize.h"
#include "platform/dialogs.h"
#include "platform/qt/anchors.h"
#include "store/image_pane.h"
#include "store/picture_control.h"
#include "texts/texts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kEdge = 3;
constexpr int kButtonTop = 13;
constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 25;
constexpr int kRowGap = 5;

Qt::CursorShape cursorOf(ZoomWindow::Pointer pointer)
{
    switch (pointer) {
    case ZoomWindow::Pointer::Drag:
        return Qt::DragMoveCursor;
    case ZoomWindow::Pointer::SizeAll:
        return Qt::SizeAllCursor;
    case ZoomWindow::Pointer::Hand:
        break;
    }
    return Qt::PointingHandCursor;
}

ImageButton *makeButton(QWidget *parent, int left, int top, const char *picture, Txt hint)
{
    auto *button = new ImageButton;
    button->setupButton(parent, left, top, kButtonWidth, kButtonHeight, QLatin1String(picture));
    button->setToolTip(tx(hint));
    return button;
}

} // namespace

ZoomWindow::ZoomWindow(QWidget &mainWindow) : QWidget(&mainWindow, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(tx(Txt::zoom_caption));
    setWindowIcon(mainWindow.windowIcon());
    resize(kWidth, kHeight);
    WindowPlace::settle(*this, mainWindow, QStringLiteral("zoom"));
    buildControls();
    connect(&m_resizeWatcher, &QFutureWatcher<QImage>::finished, this, &ZoomWindow::finishPendingResize);
}

ZoomWindow::~ZoomWindow()
{
    finishPendingResize();
    removeHandlers();
}

void ZoomWindow::buildControls()
{
    // A picture of its own: the cancel-text button below it shows the cross.
    m_restore = makeButton(this, kEdge, kButtonTop, "SIZE_BACK", Txt::zoom_restore);

    m_resizeLabel = new QLabel(tx(Txt::zoom_resize_label), this);
    m_resizeLabel->setFont(QFont(QStringLiteral("Arial"), 10));
    QPalette blue = m_resizeLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_resizeLabel->setPalette(blue);
    m_resizeLabel->adjustSize();
    m_resizeLabel->setGeometry(m_restore->geometry().right() + 1 + 20, kButtonTop, m_resizeLabel->width(), 20);

    m_keepChoice = new QRadioButton(tx(Txt::zoom_keep_proportions), this);
    m_keepChoice->adjustSize();
    m_keepChoice->move(m_resizeLabel->geometry().right() + 1 + 8, kButtonTop);
    m_freeChoice = new QRadioButton(tx(Txt::zoom_free_proportions), this);
    m_freeChoice->adjustSize();
    m_freeChoice->move(m_keepChoice->x() + m_keepChoice->fontMetrics().horizontalAdvance(m_keepChoice->text()) + 28,
                       kButtonTop);
    m_keepChoice->setChecked(true);
    connect(m_keepChoice, &QRadioButton::toggled, this, [this](bool on) { m_keepProportions = on; });

    const int textTop = m_restore->geometry().bottom() + 1 + kRowGap;
    m_textLabel = new QLabel(tx(Txt::zoom_text_label), this);
    m_textLabel->adjustSize();
    m_textLabel->move(kEdge, textTop);
    m_textField = new QLineEdit(this);
    m_textField->setToolTip(tx(Txt::zoom_text_on_image));
    m_textField->setGeometry(m_textLabel->geometry().right() + 1 + 3, textTop, kWidth - m_textLabel->width() - 10,
                             m_textField->sizeHint().height());
    setAnchors(m_textField, AnchorLeft | AnchorTop | AnchorRight);
    nameByLabel(m_textLabel, m_textField);

    const int buttonTop = m_textField->geometry().bottom() + 1 + kRowGap;
    m_setText = makeButton(this, kEdge, buttonTop, "SET", Txt::zoom_set_text);
    m_cancelText = makeButton(this, kEdge + kButtonWidth + 4, buttonTop, "UNSET", Txt::zoom_cancel_text);

    connect(m_restore, &ImageButton::released, this, &ZoomWindow::restoreOriginalSize);
    connect(m_setText, &ImageButton::released, this, &ZoomWindow::setImageText);
    connect(m_cancelText, &ImageButton::released, this, &ZoomWindow::cancelImageText);
}

void ZoomWindow::setPicture(ImagePane &pane, int index)
{
    finishPendingResize();
    removeHandlers();
    if (m_pane)
        disconnect(m_pane, &ImagePane::picturesWanted, this, &ZoomWindow::finishPendingResize);
    m_pane = &pane;
    // A save or an export of the pictures takes the sharp picture, never the stand-in.
    connect(m_pane, &ImagePane::picturesWanted, this, &ZoomWindow::finishPendingResize, Qt::UniqueConnection);
    m_picture = pane.pictureControl(index);
    if (!m_picture)
        return;
    pane.makeSourceCopy(index);
    // The field starts from the picture's own text: a restore draws the field's text, and an
    // empty field would wipe a text set in an earlier window or an earlier run.
    m_textField->setText(pane.imageText(index));
    // A picture deleted from under the window leaves it nothing to work on.
    connect(m_picture, &QObject::destroyed, this, &QWidget::close, Qt::UniqueConnection);
    installHandlers();
}

int ZoomWindow::pictureIndex() const { return m_pane && m_picture ? m_picture->position() : -1; }

void ZoomWindow::installHandlers()
{
    if (!m_picture || m_handlersInstalled)
        return;
    m_picture->installEventFilter(this);
    m_picture->setMouseTracking(true);
    m_handlersInstalled = true;
    setPointer(Pointer::Hand);
}

void ZoomWindow::removeHandlers()
{
    if (!m_handlersInstalled)
        return;
    m_handlersInstalled = false;
    if (!m_picture)
        return;
    m_picture->removeEventFilter(this);
    m_picture->setMouseTracking(false);
    m_picture->unsetCursor();
}

void ZoomWindow::setPointer(Pointer pointer)
{
    m_pointer = pointer;
    if (m_picture)
        m_picture->setCursor(cursorOf(pointer));
}

bool ZoomWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture.data())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseMove:
        if (m_pointer != Pointer::SizeAll) {
            const bool band = inResizeBand(resizeBand(m_picture->size()), mouse->position().toPoint());
            setPointer(band ? Pointer::Drag : Pointer::Hand);
        }
        break;
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && m_pointer == Pointer::Drag)
            setPointer(Pointer::SizeAll);
        break;
    case QEvent::MouseButtonRelease:
        // The right button opens the pane's menu; it must not resize the picture as well.
        if (mouse->button() == Qt::LeftButton)
            released(mouse->position().toPoint());
        break;
    default:
        break;
    }
    // The picture goes on to its own handling; the selection is locked while the window is open.
    return false;
}

void ZoomWindow::released(QPoint point)
{
    const QSize current = m_picture->size();
    if (!inCornerSquare(resizeBand(current), point) && m_pointer == Pointer::SizeAll)
        setPointer(Pointer::Hand);
    const std::optional<QSize> size = releasedSize(current, point, m_keepProportions);
    // What the sharp filter refuses leaves the picture as it is, stand-in and all.
    if (!size || qint64(size->width()) * size->height() > kMaxPicturePixels)
        return;
    finishPendingResize();
    const int index = pictureIndex();
    // Every resize starts from the source copy, so the picture never loses quality.
    m_pane->makeSourceCopy(index);
    const QImage source = *m_pane->sourceCopy(index);
    if (source.size() == *size) {
        m_pane->resizePicture(index, size->width(), size->height(), false);
        return;
    }
    // The sharp filter takes a while on a large picture; the picture follows the release at once
    // with Qt's smooth scaling, and the sharp one takes its place when ready.
    m_pane->showPreview(index, source.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_pendingResize = QtConcurrent::run([source, size = *size] {
        return resamplePicture(source, size.width(), size.height());
    });
    m_resizePending = true;
    m_resizeWatcher.setFuture(m_pendingResize);
}

void ZoomWindow::finishPendingResize()
{
    if (!m_resizePending)
        return;
    m_resizePending = false;
    const QImage picture = m_pendingResize.result();
    m_pendingResize = QFuture<QImage>();
    const int index = pictureIndex();
    if (index >= 0)
        m_pane->setResizedPicture(index, picture, false);
}

void ZoomWindow::restoreOriginalSize()
{
    finishPendingResize();
    const int index = pictureIndex();
    if (index < 0 || !m_pane->restoreSourcePicture(index))
        return;
    // The text comes back in the font it was drawn in, which may be from an earlier run.
    const std::optional<FontSpec> drawnIn = textFontFromDescription(m_pane->textFont(index));
    if (!m_pane->imageText(index).isEmpty())
        m_pane->drawImageText(drawnIn.value_or(m_textFont), index, m_textField->text());
}

void ZoomWindow::setImageText()
{
    finishPendingResize();
    const int index = pictureIndex();
    if (index < 0)
        return;
    // A picture carries one text: the one written before goes, so that the pixels show what the
    // data file keeps.
    if (!m_pane->imageText(index).isEmpty())
        m_pane->clearImageText(index);
    m_pane->drawImageText(m_textFont, index, m_textField->text());
}

void ZoomWindow::cancelImageText()
{
    finishPendingResize();
    const int index = pictureIndex();
    if (index >= 0)
        m_pane->clearImageText(index);
}

void ZoomWindow::chooseTextFont(const FontChoice &choice) { m_textFont = fromQFont(choice.font, choice.color); }

void ZoomWindow::setTextFieldFont(const QFont &font)
{
    m_textField->setFont(font);
    // The field grows with its font, so that a large one is not cut off; the two buttons keep
    // their place below it, and the window grows to keep them in sight.
    const QRect field = m_textField->geometry();
    setBounds(m_textField, field.x(), field.y(), field.width(), m_textField->sizeHint().height());
    const int buttonTop = m_textField->geometry().bottom() + 1 + kRowGap;
    m_setText->move(m_setText->x(), buttonTop);
    m_cancelText->move(m_cancelText->x(), buttonTop);
    const int needed = buttonTop + kButtonHeight + kRowGap;
    if (height() < needed)
        resize(width(), needed);
}

void ZoomWindow::closeEvent(QCloseEvent *event)
{
    finishPendingResize();
    removeHandlers();
    QWidget::closeEvent(event);
}
