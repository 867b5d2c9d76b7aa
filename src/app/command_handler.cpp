#include "app/command_handler.h"

#include "app/tform1.h"
#include "controls/butg.h"
#include "controls/command_dispatch.h"
#include "controls/font_convert.h"
#include "model/collection_state.h"
#include "model/settings_store.h"
#include "platform/dialogs.h"
#include "platform/outside_program.h"
#include "store/collection_commands.h"
#include "store/node_data.h"
#include "store/store_state.h"
#include "texts/texts.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

CommandHandler *g_handler = nullptr;

// The font last confirmed in the font dialog; the dialog starts with it.
std::optional<QFont> &confirmedFont()
{
    static std::optional<QFont> font;
    return font;
}

CommandHandler::Route is(ButG *button, std::function<void(ButG *)> action)
{
    return {[button](const ButG *b) { return b == button; }, std::move(action)};
}

CommandHandler::Route isAny(std::initializer_list<ButG *> buttons, std::function<void(ButG *)> action)
{
    std::vector<ButG *> list(buttons);
    return {[list](const ButG *b) { return std::find(list.begin(), list.end(), b) != list.end(); },
            std::move(action)};
}

void run(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

CommandHandler *command_handler() { return g_handler; }

CommandHandler::CommandHandler(TForm1 *w) : m_window(w)
{
    g_handler = this;
    // The order is the routing order; routes of other windows join in place as they appear.
    m_routes = {
        is(w->find, [](ButG *) {}),
        isAny({w->findt, w->findup, w->findc}, [](ButG *) {}),
        is(w->op_sp, [](ButG *) { ReturnToCollectionList(); }),
        is(w->set_data, [](ButG *) { run(set_data_action); }),
        is(w->write_dat, [](ButG *) { run(save_data_action); }),
        is(w->write_dat_out, [](ButG *) { ExportNodeData(); }),
        is(w->font_text, [this](ButG *) { fontCommand(); }),
        isAny({w->copy_text, w->cut_text, w->paste_text, w->undo_text}, [this](ButG *b) { textCommand(b); }),
        is(w->print, [](ButG *) {}),
        is(w->win_show, [](ButG *) {}),
        is(w->load_im, [](ButG *) { LoadPictureCommand(); }),
        is(w->info_dat, [](ButG *) {}),
    };
    SetCommandHandler([this](QObject *sender) { handle(sender); });
}

void CommandHandler::handle(QObject *sender)
{
    auto *picture = qobject_cast<ButGPicture *>(sender);
    if (!picture)
        return;
    auto *button = qobject_cast<ButG *>(picture->parent());
    for (const Route &r : m_routes) {
        if (r.matches(button)) {
            r.action(button);
            return;
        }
    }
}

void CommandHandler::fontCommand()
{
    if (!tree_view)
        return;
    const auto chosen = dialogs().font(confirmedFont().value_or(m_window->font()));
    if (!chosen)
        return;
    confirmedFont() = *chosen;
    const QString kind = CollectionState::instance().current_data_kind;
    if (kind == QLatin1String("MS") && current_plain_viewer) {
        current_plain_viewer->setFont(*chosen);
    } else if (kind == QLatin1String("MR") && current_rich_viewer) {
        QTextCursor cursor = current_rich_viewer->textCursor();
        if (!cursor.hasSelection()) {
            // No selection: the one character after the end of the text, as typing goes on there.
            cursor.movePosition(QTextCursor::End);
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
        QTextCharFormat format;
        format.setFont(*chosen);
        cursor.mergeCharFormat(format);
        if (!cursor.hasSelection())
            current_rich_viewer->mergeCurrentCharFormat(format);
    }
}

void CommandHandler::textCommand(ButG *button)
{
    if (!tree_view)
        return;
    const QString kind = CollectionState::instance().current_data_kind;
    struct Op {
        ButG *button;
        void (QPlainTextEdit::*plain)();
        void (QTextEdit::*rich)();
    };
    const Op ops[] = {
        {m_window->copy_text, &QPlainTextEdit::copy, &QTextEdit::copy},
        {m_window->cut_text, &QPlainTextEdit::cut, &QTextEdit::cut},
        {m_window->paste_text, &QPlainTextEdit::paste, &QTextEdit::paste},
        {m_window->undo_text, &QPlainTextEdit::undo, &QTextEdit::undo},
    };
    for (const Op &op : ops) {
        if (op.button != button)
            continue;
        if (kind == QLatin1String("MS") && current_plain_viewer)
            (current_plain_viewer->*op.plain)();
        else if (kind == QLatin1String("MR") && current_rich_viewer)
            (current_rich_viewer->*op.rich)();
    }
}

void CommandHandler::openHelpFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QString reader = settings().path_pdf;
    if (reader.isEmpty()) {
        OpenWithAssociatedProgram(fileName);
        return;
    }
    // The reader gets the file name as one argument; no shell sees either.
    QString program = reader;
    program.remove(QLatin1Char('"'));
    if (const int code = RunProgramAndWait(program, {fileName}))
        dialogs().message(tx(Txt::pdf_start_error) + QString::number(code));
}
