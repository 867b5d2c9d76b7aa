#pragma once

#include "platform/dialogs.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ImageButton;
class CollectionCommands;
class NodeDataCommands;
class SearchWindow;
class TextSearch;
class QWidget;
class Workspace;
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

    CommandHandler(QWidget *window, const MainWindowBars &bars, Workspace &workspace,
                   CollectionCommands &collections, NodeDataCommands &dataCommands, QObject *parent = nullptr);
    ~CommandHandler() override;

    void handle(ImageButton *button);
    // Other windows add the routes of their buttons while they exist.
    void addRoute(Route route) { m_routes.push_back(std::move(route)); }

    // The commands that belong to the main window itself.
    void fontCommand();
    void textCommand(ImageButton *button);
    void openHelpFile(const QString &fileName);
    // FIND: the search window, made at the first press.
    void openSearchWindow();
    // None before the first FIND.
    SearchWindow *searchWindow() const { return m_searchWindow.get(); }
    TextSearch &textSearch() const { return *m_textSearch; }

private:
    void listen(ImageButton *button);

    QWidget *m_window;
    const MainWindowBars &m_bars;
    Workspace &m_workspace;
    CollectionCommands &m_collections;
    std::vector<Route> m_routes;
    std::unique_ptr<TextSearch> m_textSearch;
    std::unique_ptr<SearchWindow> m_searchWindow;
    // The font last confirmed in the font dialog; the dialog starts with it.
    std::optional<FontChoice> m_confirmedFont;
};
