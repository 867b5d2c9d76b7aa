#pragma once

#include "platform/dialogs.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class ImageButton;
class CollectionCommands;
class NodeDataCommands;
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

    void handle(ImageButton *button);
    // Other windows add the routes of their buttons while they exist.
    void addRoute(Route route) { m_routes.push_back(std::move(route)); }

    // The commands that belong to the main window itself.
    void fontCommand();
    void textCommand(ImageButton *button);
    void openHelpFile(const QString &fileName);
    // The font the font dialog holds: none until its first use, then the font it starts with.
    std::optional<FontChoice> textFontDialogFont() const;

private:
    void listen(ImageButton *button);
    FontChoice fontDialogStart() const;

    QWidget *m_window;
    const MainWindowBars &m_bars;
    Workspace &m_workspace;
    std::vector<Route> m_routes;
    // The font last confirmed in the font dialog; the dialog starts with it.
    std::optional<FontChoice> m_confirmedFont;
    // The dialog counts as made from its first use on, confirmed or cancelled.
    bool m_fontDialogUsed = false;
};
