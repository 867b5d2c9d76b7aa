#include "controls/image_button.h"

#include "controls/accessible_factory.h"
#include "controls/picture_table.h"
#include "controls/readable_color.h"
#include "platform/guarded.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
// An outline at full strength draws the eye more than the picture does.
constexpr int kOutlineOpacity = 70;
} // namespace

ImageButtonPicture::ImageButtonPicture(ImageButton *button) : QLabel(button), m_button(button)
{
    // Drawn at its natural size from the top-left corner, never stretched.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void ImageButtonPicture::mousePressEvent(QMouseEvent *event)
{
    m_button->setShown(ImageButton::State::Pressed);
    event->accept();
}

void ImageButtonPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // Any mouse button, wherever the pointer is now: the press grabbed the pointer.
    m_button->setShown(ImageButton::State::Hover);
    event->accept();
    m_button->runCommand();
}

void ImageButtonPicture::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // The picture covers the whole button, so the mark of the keyboard focus is drawn over it.
    if (!m_button->hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(m_button);
    option.rect = m_button->rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_button);
}

ImageButton::ImageButton(QWidget *owner) : QFrame(owner)
{
    setFrameShape(QFrame::NoFrame);
    // Tab, not a click: a click on a button leaves the focus in the text it acts on.
    setFocusPolicy(Qt::TabFocus);
    installAccessibleFactory();
}

void ImageButton::runCommand()
{
    // A command that fails is reported and ends; the button and the program go on.
    runGuarded([this] { emit released(); });
}

void ImageButton::click()
{
    if (isEnabled())
        runCommand();
}

void ImageButton::setAction(QAction *action)
{
    if (m_action) {
        disconnect(m_action, nullptr, this, nullptr);
        disconnect(this, &ImageButton::released, m_action, nullptr);
    }
    m_action = action;
    if (!action)
        return;
    connect(this, &ImageButton::released, action, &QAction::trigger);
    connect(action, &QAction::changed, this, &ImageButton::followAction);
    followAction();
}

void ImageButton::followAction()
{
    // Only a change of being offered touches the picture: a hovered button keeps its hover look.
    const bool enabled = m_action->isEnabled();
    if (enabled == isEnabled() && enabled == (m_state != State::Disabled))
        return;
    setEnabled(enabled);
    showDisabled(!enabled);
}

QString ImageButton::stateName(const QString &base, const QString &suffix, SuffixMode mode)
{
    if (suffix.isEmpty())
        return base;
    switch (mode) {
    case SuffixMode::Upper: return base + suffix.toUpper();
    case SuffixMode::BeforeDot: {
        const int dot = base.indexOf(QLatin1Char('.'));
        return dot < 0 ? base + suffix : base.left(dot) + suffix + base.mid(dot);
    }
    case SuffixMode::Lower: break;
    }
    return base + suffix;
}

void ImageButton::setupButton(QWidget *parent, int left, int top, int width, int height, const QString &pictureName,
                              SuffixMode suffixMode)
{
    setParent(parent);
    resize(width, height);
    QFrame::show();
    move(left, top);

    m_visible = new ImageButtonPicture(this);
    m_visible->setGeometry(0, 0, width + 1, height);

    m_name = pictureName.toLower();
    static const QString suffixes[4] = {QString(), QStringLiteral("_s"), QStringLiteral("_p"), QStringLiteral("_d")};
    // A missing picture is reported now, as the window is built; the others are decoded when first
    // shown: decoding every state of every button was a twentieth of the program's start.
    for (int i = 0; i < 4; ++i) {
        m_pictureNames[i] = stateName(m_name, suffixes[i], suffixMode);
        if (!PictureTable::instance().contains(m_pictureNames[i])) {
            loadTablePicture(m_pictureNames[i]);
            m_pictureNames[i].clear();
        }
        m_decoded[i] = false;
    }
    setShown(State::Normal);
}

QPixmap ImageButton::pictureOn(const QPixmap &picture, const QColor &background, const QColor &outline)
{
    // The pictures are drawn for a light background; only a dark one can lose them.
    if (contrastingGrey(background) != QColor(Qt::white))
        return picture;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    qsizetype opaque = 0;
    qsizetype lost = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128)
                continue;
            ++opaque;
            if (contrastRatio(QColor::fromRgb(line[x]), background) < kLeastContrast)
                ++lost;
        }
    }
    if (opaque == 0 || lost * 2 < opaque)
        return picture;

    // Each pixel of the outline is as opaque as the most opaque pixel of the picture beside it;
    // the picture is drawn over it unchanged.
    QImage outlined(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(outlined.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int alpha = 0;
            for (int ny = qMax(0, y - 1); ny <= qMin(image.height() - 1, y + 1); ++ny) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(ny));
                for (int nx = qMax(0, x - 1); nx <= qMin(image.width() - 1, x + 1); ++nx)
                    alpha = qMax(alpha, qAlpha(line[nx]));
            }
            out[x] = qRgba(outline.red(), outline.green(), outline.blue(), alpha * kOutlineOpacity / 100);
        }
    }
    QPainter painter(&outlined);
    painter.drawImage(0, 0, image);
    painter.end();
    return QPixmap::fromImage(outlined);
}

void ImageButton::showDisabled(bool disabled) { setShown(disabled ? State::Disabled : State::Normal); }

void ImageButton::setShown(State state)
{
    m_state = state;
    const int i = int(state);
    if (!m_decoded[i]) {
        // Drawn against what the button stands on, in the palette's own text colour, which the
        // palette keeps legible on it.
        const QPixmap table =
            m_pictureNames[i].isEmpty() ? QPixmap() : PictureTable::instance().pixmap(m_pictureNames[i]);
        m_pictures[i] = table.isNull() ? table
                                       : pictureOn(table, palette().color(QPalette::Window),
                                                   palette().color(QPalette::WindowText));
        m_decoded[i] = true;
    }
    if (m_visible)
        m_visible->setPixmap(m_pictures[i]);
}

bool ImageButton::event(QEvent *event)
{
    // The hint is the name a screen reader says.
    if (event->type() == QEvent::ToolTipChange) {
        for (const QAccessible::Event change : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            QAccessibleEvent changed(this, change);
            QAccessible::updateAccessibility(&changed);
        }
    }
    return QFrame::event(event);
}

void ImageButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // A held key presses once.
    if (event->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Space:
        // As a press of the mouse: the command runs when the key goes up.
        setShown(State::Pressed);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        runCommand();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void ImageButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        QFrame::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (m_state != State::Pressed)
        return;
    setShown(underMouse() ? State::Hover : State::Normal);
    runCommand();
}

void ImageButton::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    if (m_visible)
        m_visible->update();
}

void ImageButton::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    // A Space held while the focus left presses nothing.
    if (m_state == State::Pressed)
        setShown(State::Normal);
    if (m_visible)
        m_visible->update();
}

void ImageButton::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // A new palette, a dark one perhaps, may want the pictures outlined, or no longer.
    if (event->type() == QEvent::PaletteChange && m_visible) {
        for (bool &decoded : m_decoded)
            decoded = false;
        setShown(m_state);
    }
}

void ImageButton::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    // A disabled button keeps its disabled picture under the pointer.
    if (m_state != State::Disabled)
        setShown(State::Hover);
}

void ImageButton::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (m_state != State::Disabled)
        setShown(State::Normal);
}
