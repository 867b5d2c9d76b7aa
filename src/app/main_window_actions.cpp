/*
 * Keeps one table row of text and key for each command and turns each row into an action that
 * belongs to the window. The constructor has to fill the action array first, because bind and
 * offer look actions up by the command's number. bind ties a bar button to its action, and offer
 * then switches the button and the action together.
 */
#include "app/main_window_actions.h"

#include "controls/image_button.h"
#include "texts/texts.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

struct CommandText {
    Command command;
    Txt text;
    QKeySequence keys;
};

// Standard keys where every platform has one; save as, quit and the search from the top have
// none on some, so they are named.
const CommandText &commandText(Command command)
{
    // A command's number is its row, so the rows must stand in the order of the enum:
    // Command::Print is 10 and reads table[10]. Empty braces mean the command has no key.
    static const CommandText table[] = {
        {Command::SetData, Txt::hint_set_data, {}},
        {Command::SaveData, Txt::hint_write_dat, {}},
        {Command::ExportData, Txt::hint_write_dat_out, {}},
        {Command::SeparateView, Txt::hint_win_show, {}},
        {Command::Info, Txt::hint_info_dat, {}},
        {Command::Font, Txt::hint_font_text, {}},
        {Command::CopyText, Txt::hint_copy_text, {}},
        {Command::CutText, Txt::hint_cut_text, {}},
        {Command::PasteText, Txt::hint_paste_text, {}},
        {Command::UndoText, Txt::menu_undo_text, {}},
        {Command::Print, Txt::hint_print, QKeySequence::Print},
        {Command::FindInText, Txt::hint_findt, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {Command::FindUp, Txt::hint_findup, QKeySequence::FindPrevious},
        {Command::FindDown, Txt::hint_findc, QKeySequence::FindNext},
        {Command::LoadPicture, Txt::hint_load_im, {}},
        {Command::Search, Txt::hint_find, QKeySequence::Find},
        {Command::CollectionList, Txt::hint_op_sp, {}},
        {Command::Open, Txt::menu_open, QKeySequence::Open},
        {Command::Save, Txt::menu_save, QKeySequence::Save},
        {Command::SaveAs, Txt::menu_save_as, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {Command::New, Txt::menu_new, QKeySequence::New},
        {Command::Settings, Txt::menu_settings, {}},
        {Command::Conflicts, Txt::menu_conflicts, {}},
        {Command::Export, Txt::menu_export, {}},
        {Command::Import, Txt::menu_import, {}},
        {Command::Exit, Txt::menu_exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {Command::ShortHelp, Txt::menu_short_help, QKeySequence::HelpContents},
        {Command::Description, Txt::menu_description, {}},
        {Command::About, Txt::menu_about, {}},
        {Command::Example, Txt::menu_example, {}},
    };
    // This catches a missing or extra row but not two swapped ones; the constructor's Q_ASSERT
    // finds those, in debug builds.
    static_assert(std::size(table) == kCommandCount);
    return table[int(command)];
}

} // namespace

MainWindowActions::MainWindowActions(QWidget *window) : QObject(window)
{
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandText &entry = commandText(Command(i));
        Q_ASSERT(int(entry.command) == i);
        auto *action = new QAction(tx(entry.text), window);
        action->setShortcut(entry.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action is on a widget, so adding it here makes the key
        // work even if no menu holds the action.
        window->addAction(action);
        m_actions[size_t(i)] = action;
    }
}

void MainWindowActions::bind(Command command, ImageButton *button)
{
    // Binding a command again replaces its entry, so offer then reaches only the latest button.
    m_buttons[size_t(command)] = button;
    button->setAction(action(command));
}

void MainWindowActions::offer(Command command, bool shown, bool enabled)
{
    // Commands without a button skip this step, and for them shown counts only towards enabling.
    if (ImageButton *b = button(command))
        b->setVisible(shown);
    // A hidden button must not leave its key or menu item working, so shown = false disables the
    // action even with enabled left at true.
    action(command)->setEnabled(shown && enabled);
}
