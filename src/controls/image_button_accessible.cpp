#include "controls/image_button_accessible.h"

#include "controls/image_button.h"

namespace {

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("ImageButton"))
        if (auto *button = qobject_cast<ImageButton *>(object))
            return new ImageButtonAccessible(button);
    return nullptr;
}

} // namespace

ImageButtonAccessible::ImageButtonAccessible(ImageButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

void ImageButtonAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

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
