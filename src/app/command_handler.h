#pragma once

#include "platform/dialogs.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ImageButton;
class CollectionCommands;
class Dialogs;
class DocumentReports;
class NodeDataCommands;
class NodeDataStore;
class QKeySequence;
class PrinterService;
class PrintWindow;
class SearchWindow;
class TextSearch;
class TreeEditor;
class QWidget;
class Workspace;
struct SettingsFile;
struct MainWindowBars;

// Every image button of the main window reports its release here. The button is found by
// identity in the table, in its order; the first match runs.
class CommandHandler : public QObject {
    Q_OBJECT
public:
    struct Route {
        std::function<bool(const ImageButton *)> matches;
        std::function<void(ImageButton *)> action;
    };

    CommandHandler(QWidget *window, const MainWindowBars &bars, Workspace &workspace, const SettingsFile &settings,
                   Dialogs &dialogs, const DocumentReports &reports, NodeDataStore &nodeData, TreeEditor &treeEditor, CollectionCommands &collections,
                   NodeDataCommands &dataCommands, QObject *parent = nullptr);
    ~CommandHandler() override;

    void handle(ImageButton *button);
    // Other windows add the routes of their buttons while they exist.
    void addRoute(Route route) { m_routes.push_back(std::move(route)); }
    // A key anywhere in the window runs the button's command while the button is offered.
    void addShortcut(const QKeySequence &keys, ImageButton *button);

    // The commands that belong to the main window itself.
    void fontCommand();
    void textCommand(ImageButton *button);
    // PRINT: the print window, made once and only while a tree is shown.
    void openPrintWindow();
    PrintWindow *printWindow() const;
    // The font the font dialog holds: none until its first use, then the font it starts with.
    std::optional<FontChoice> textFontDialogFont() const;
    // FIND: the search window, made at the first press.
    void openSearchWindow();
    // None before the first FIND.
    SearchWindow *searchWindow() const { return m_searchWindow.get(); }
    TextSearch &textSearch() const { return *m_textSearch; }

signals:
    // FONT_TEXT's dialog was confirmed with this font.
    void fontConfirmed(const FontChoice &choice);

private:
    void listen(ImageButton *button);
    FontChoice fontDialogStart() const;

    QWidget *m_window;
    const MainWindowBars &m_bars;
    Workspace &m_workspace;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    CollectionCommands &m_collections;
    std::vector<Route> m_routes;
    std::unique_ptr<TextSearch> m_textSearch;
    std::unique_ptr<SearchWindow> m_searchWindow;
    // The font last confirmed in the font dialog; the dialog starts with it.
    std::optional<FontChoice> m_confirmedFont;
    std::unique_ptr<PrinterService> m_printers;
    QPointer<PrintWindow> m_printWindow;
    // The dialog counts as made from its first use on, confirmed or cancelled.
    bool m_fontDialogUsed = false;
};
