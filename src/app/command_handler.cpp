#include "app/command_handler.h"

#include "app/tform1.h"
#include "controls/butg.h"
#include "controls/command_dispatch.h"
#include "model/settings_store.h"
#include "platform/dialogs.h"
#include "platform/outside_program.h"
#include "store/collection_commands.h"
#include "store/node_data.h"
#include "texts/texts.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

CommandHandler *g_handler = nullptr;

// The font last confirmed in the font dialog; the dialog starts with it.
std::optional<FontChoice> &confirmedFont()
{
    static std::optional<FontChoice> font;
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
    // Only the data on screen takes the font; with none shown there is nothing to ask for.
    QWidget *shown = ShownViewer();
    if (!shown)
        return;
    const auto chosen = dialogs().font(confirmedFont().value_or(FontChoice{m_window->font()}));
    if (!chosen)
        return;
    confirmedFont() = *chosen;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(shown)) {
        plain->setFont(chosen->font);
        QPalette pal = plain->palette();
        pal.setColor(QPalette::Text, chosen->color);
        plain->setPalette(pal);
        MarkDataChanged(plain);
    } else if (auto *rich = qobject_cast<QTextEdit *>(shown)) {
        // Face, size, all four style bits and colour, so that a style the range had goes too.
        const QFont &font = chosen->font;
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        format.setFontPointSize(font.pointSizeF());
        format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(font.italic());
        format.setFontUnderline(font.underline());
        format.setFontStrikeOut(font.strikeOut());
        format.setForeground(chosen->color);
        QTextCursor cursor = rich->textCursor();
        if (cursor.hasSelection()) {
            cursor.mergeCharFormat(format);
        } else {
            // No selection: the one character at the end of the text. The document keeps its
            // format with the last block, and text typed into an empty last line takes it; the
            // caret's own typing format stays as it was.
            cursor.movePosition(QTextCursor::End);
            cursor.mergeBlockCharFormat(format);
        }
        MarkDataChanged(rich);
    }
}

void CommandHandler::textCommand(ButG *button)
{
    QWidget *shown = ShownViewer();
    auto *plain = qobject_cast<QPlainTextEdit *>(shown);
    auto *rich = qobject_cast<QTextEdit *>(shown);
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
        if (plain)
            (plain->*op.plain)();
        else if (rich)
            (rich->*op.rich)();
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
