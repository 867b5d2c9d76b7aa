#include "controls/image_button.h"

#include "controls/picture_table.h"
#include "platform/guarded.h"

#include <QMouseEvent>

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
    // A command that fails is reported and ends; the button and the program go on.
    runGuarded([this] { emit m_button->released(); });
}

ImageButton::ImageButton(QWidget *owner) : QFrame(owner) { setFrameShape(QFrame::NoFrame); }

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
    }
    setShown(State::Normal);
}

void ImageButton::showDisabled(bool disabled) { setShown(disabled ? State::Disabled : State::Normal); }

void ImageButton::setShown(State state)
{
    m_state = state;
    QPixmap &picture = m_pictures[int(state)];
    QString &name = m_pictureNames[int(state)];
    if (!name.isEmpty()) {
        picture = PictureTable::instance().pixmap(name);
        name.clear();
    }
    if (m_visible)
        m_visible->setPixmap(picture);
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
