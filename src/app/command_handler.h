#pragma once

#include <QObject>
#include <functional>
#include <vector>

class ButG;
class QFontDialog;
class TForm1;

// Every image button reports its release here. The button is the released picture's parent and
// is found by identity in the table, in its order; the first match runs.
class CommandHandler {
public:
    struct Route {
        std::function<bool(const ButG *)> matches;
        std::function<void(ButG *)> action;
    };

    explicit CommandHandler(TForm1 *window);

    void handle(QObject *sender);
    // Other windows add the routes of their buttons while they exist.
    void addRoute(Route route) { m_routes.push_back(std::move(route)); }

    // The commands that belong to the main window itself.
    void fontCommand();
    void textCommand(ButG *button);
    void openHelpFile(const QString &fileName);

private:
    TForm1 *m_window;
    std::vector<Route> m_routes;
};

CommandHandler *command_handler();
