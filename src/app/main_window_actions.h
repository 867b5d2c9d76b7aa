#pragma once

#include <QObject>
#include <array>

class ImageButton;
class QAction;
class QWidget;

// The main window's commands.
enum class Command {
    // Given by the bar's buttons, the menus and some keys.
    SetData, SaveData, ExportData, SeparateView, Info, Font, CopyText, CutText, PasteText, UndoText, Print,
    FindInText, FindUp, FindDown, LoadPicture, Search, CollectionList,
    // Given by the menus and their keys only.
    Open, Save, SaveAs, New, Settings, Conflicts, Export, Import, Exit, ShortHelp, Description, About, Example,
};
constexpr int kCommandCount = int(Command::Example) + 1;

// Every command of the main window as one action, whichever way the user gives it: the button of
// the bar, the menu item and the key all trigger the same action, and all are offered exactly
// while it is enabled. Whoever carries a command out connects to its action's triggered signal.
class MainWindowActions : public QObject {
    Q_OBJECT
public:
    // The keys work anywhere in window.
    explicit MainWindowActions(QWidget *window);

    QAction *action(Command command) const { return m_actions[size_t(command)]; }
    // The button that gives command on the bar; none for a command of the menus only.
    ImageButton *button(Command command) const { return m_buttons[size_t(command)]; }

    // The button gives command from now on.
    void bind(Command command, ImageButton *button);
    // Shows the command's button or hides it, and offers the command only while it is shown.
    void offer(Command command, bool shown, bool enabled = true);

private:
    std::array<QAction *, kCommandCount> m_actions{};
    std::array<ImageButton *, kCommandCount> m_buttons{};
};
