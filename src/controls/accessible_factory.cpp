#include "controls/accessible_factory.h"

#include "controls/image_button.h"
#include "controls/image_button_accessible.h"

#include <QAccessibleWidget>

namespace {

// A window of ours built on a plain widget is read by the toolkit as a pane ("filler") and not
// listed among the windows; it is a window, or a dialog when it is made as one. Qt's own classes,
// each named with a Q, and menus and other popups keep what the toolkit makes of them.
QAccessibleInterface *windowInterface(const QString &className, QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    const Qt::WindowType type = widget->windowType();
    if ((type != Qt::Window && type != Qt::Dialog) || className.startsWith(QLatin1Char('Q'))
        || className != QLatin1String(meta->className()) || meta->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, type == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("ImageButton"))
        if (auto *button = qobject_cast<ImageButton *>(object))
            return new ImageButtonAccessible(button);
    if (object && object->isWidgetType())
        return windowInterface(className, static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}
