/*
 * Holds the settings and a pointer to the last window built, and reaches the rest from that
 * window, so makeMainWindow() has to run before the accessors.
 */
#include "helpers/test_window.h"

#include "store/tree_editor.h"

#include <QComboBox>
#include <QPointer>

namespace {
// A QPointer turns null when its window is destroyed, so mainWindow() then gives null and not a
// dangling address.
QPointer<MainWindow> &current()
{
    static QPointer<MainWindow> window;
    return window;
}
} // namespace

SettingsFile &settings()
{
    static SettingsFile values;
    return values;
}

std::unique_ptr<MainWindow> makeMainWindow(Dialogs &dialogs)
{
    auto window = std::make_unique<MainWindow>(settings(), dialogs);
    current() = window.get();
    return window;
}

MainWindow *mainWindow() { return current(); }
Workspace &workspace() { return mainWindow()->workspace(); }
CollectionDocument &collectionDocument() { return workspace().document(); }
CollectionModel &collectionModel() { return workspace().model(); }
CollectionTree *collectionTree() { return workspace().tree(); }
const MainWindowBars &bars() { return mainWindow()->bars(); }

void editTree(TreeCommand command) { mainWindow()->treeEditor().run(command); }

// The box's row number is cast straight to DataKind, so rows and enum values have to match.
void setNodeData() { mainWindow()->treeEditor().setNodeData(DataKind(bars().dataKindBox->currentIndex())); }

QString shownTitle(const QWidget *window)
{
    QString title = (window ? window : mainWindow())->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title;
}
