/*
 * Sets a node's data kind through the window, using the DataKind value as chooser index.
 */
#include "helpers/kinds_tree.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "app/main_window_bars.h"

#include <QComboBox>

void kinds::setKind(StoreFixture &f, const QString &rows, DataKind kind)
{
    f.select(rows);
    bars().dataKindBox->setCurrentIndex(int(kind));
    setNodeData();
}
