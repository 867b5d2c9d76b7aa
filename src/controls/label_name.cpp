#include "controls/label_name.h"

#include <QLabel>

void nameByLabel(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    QString name = label->text();
    // "Строка поиска-" is read as "Строка поиска"; a dash inside a text stays.
    while (!name.isEmpty()
           && (name.back().isSpace() || name.back() == QLatin1Char('-') || name.back() == QLatin1Char(':')))
        name.chop(1);
    // Given, not left to the buddy, which would be read with its dash.
    control->setAccessibleName(name);
}
