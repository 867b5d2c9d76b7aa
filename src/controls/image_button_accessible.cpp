/*
 * Answers a screen reader from the live button: its own accessible name or description wins, the
 * hint stands in when that is empty, and a press goes through ImageButton::click(), so it emits
 * the same release as the mouse.
 */
#include "controls/image_button_accessible.h"

#include "controls/image_button.h"

ImageButtonAccessible::ImageButtonAccessible(ImageButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

ImageButton *ImageButtonAccessible::button() const { return static_cast<ImageButton *>(widget()); }

QString ImageButtonAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return button()->accessibleName().isEmpty() ? button()->toolTip() : button()->accessibleName();
    case QAccessible::Description:
        return button()->accessibleDescription().isEmpty() ? button()->toolTip() : button()->accessibleDescription();
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList ImageButtonAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // A disabled button doesn't offer the press; if one is requested anyway, click() ignores it.
    if (button()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void ImageButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}
