/*
 * Ties each command of the bar to a function in one table, built in the constructor, and carries
 * out the font, clipboard, print and search commands itself. The other commands go on to the
 * objects passed in. Font and text commands ask the workspace for the viewer on screen at the
 * moment they run, so they follow whatever is shown. The print and search windows are made on
 * first use and then kept, and the last confirmed font is shared by the font dialog and the info
 * window.
 */
#include "app/command_handler.h"

#include "app/main_window_bars.h"
#include "formats/settings_file.h"
#include "platform/lazy_printer_service.h"
#include "print/print_window.h"
#include "search_window/search_window.h"
#include "search_window/text_search.h"
#include "store/collection_commands.h"
#include "store/node_data_commands.h"
#include "store/node_data_store.h"
#include "store/tree_editor.h"
#include "store/workspace.h"
#include "texts/texts.h"
#include "views/info_window.h"
#include "views/separate_view_window.h"

#include <QAction>
#include <functional>
#include <QColor>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

CommandHandler::CommandHandler(QWidget *window, const MainWindowBars &bars, MainWindowActions &actions,
                               Workspace &workspace, const SettingsFile &settings, Dialogs &dialogs,
                               const DocumentReports &reports, NodeDataStore &nodeData, TreeEditor &treeEditor,
                               CollectionCommands &collections, NodeDataCommands &dataCommands, QObject *parent)
    : QObject(parent), m_window(window), m_bars(bars), m_workspace(workspace), m_settings(settings), m_dialogs(dialogs),
      m_collections(collections), m_textSearch(std::make_unique<TextSearch>(workspace, dialogs, reports)),
      m_printers(std::make_unique<LazyPrinterService>())
{
    // Some functions hold references to constructor arguments, so those objects must live as long
    // as the actions can trigger. The data kind is read from the box when SetData runs, not now.
    const std::pair<Command, std::function<void()>> commands[] = {
        {Command::Search, [this] { openSearchWindow(); }},
        {Command::FindInText, [this] { m_textSearch->findFromTop(); }},
        {Command::FindUp, [this] { m_textSearch->findUp(); }},
        {Command::FindDown, [this] { m_textSearch->findDown(); }},
        {Command::CollectionList, [&collections] { collections.returnToCollectionList(); }},
        {Command::SetData, [&treeEditor, box = bars.dataKindBox] { treeEditor.setNodeData(DataKind(box->currentIndex())); }},
        {Command::SaveData, [&nodeData] { nodeData.saveSelectedNodeData(); }},
        {Command::ExportData, [&dataCommands] { dataCommands.exportNodeData(); }},
        {Command::Font, [this] { fontCommand(); }},
        {Command::CopyText, [this] { textCommand(Command::CopyText); }},
        {Command::CutText, [this] { textCommand(Command::CutText); }},
        {Command::PasteText, [this] { textCommand(Command::PasteText); }},
        {Command::UndoText, [this] { textCommand(Command::UndoText); }},
        {Command::Print, [this] { openPrintWindow(); }},
        {Command::SeparateView, [this] { SeparateViewWindow::open(m_workspace, *m_window); }},
        {Command::LoadPicture, [&dataCommands] { dataCommands.loadPicture(); }},
        {Command::Info, [this] { InfoWindow::open(m_workspace, textFontDialogFont(), *m_window); }},
    };
    // Each connection keeps its own copy of the function, so the table may go when the constructor
    // ends. With this object as context, the connections end when it is destroyed.
    for (const auto &[command, run] : commands)
        connect(actions.action(command), &QAction::triggered, this, run);

    // Both directions are offered or withdrawn together, as the text search reports.
    connect(m_textSearch.get(), &TextSearch::stepsOffered, this, [&actions](bool offered) {
        actions.offer(Command::FindUp, offered);
        actions.offer(Command::FindDown, offered);
    });
}

// The members are destroyed only after this body, so the printers still exist while the print
// window goes. If its parent has already deleted the window, the QPointer is null and the delete
// does nothing.
CommandHandler::~CommandHandler()
{
    // The window uses the printer service, which goes with this object.
    delete m_printWindow;
}

void CommandHandler::openPrintWindow()
{
    if (!m_workspace.tree())
        return;
    // Closing only hid the window; PRINT brings it back as it was.
    if (m_printWindow) {
        m_printWindow->show();
        m_printWindow->raise();
        m_printWindow->activateWindow();
        return;
    }
    m_printWindow = new PrintWindow(m_workspace, m_dialogs, *m_printers, m_window);
}

PrintWindow *CommandHandler::printWindow() const { return m_printWindow; }

void CommandHandler::openSearchWindow()
{
    // One window for the run: closing it only hides it, with its rows.
    if (!m_searchWindow) {
        // The connection below belongs inside this branch: made at every FIND, it would pile up
        // and deliver each change several times.
        m_searchWindow = std::make_unique<SearchWindow>(m_workspace, m_settings, m_dialogs, m_collections,
                                                        *m_bars.listPanel, m_window);
        // One choice of case for both searches.
        connect(m_searchWindow.get(), &SearchWindow::caseMatchChanged, m_textSearch.get(), &TextSearch::setCaseMatch);
    }
    m_searchWindow->present();
}

void CommandHandler::fontCommand()
{
    // Only the data on screen takes the font; with none shown there is nothing to ask for.
    QWidget *shown = m_workspace.shownViewer();
    if (!shown)
        return;
    // Set before the dialog runs, so a cancelled first use counts too; textFontDialogFont() then
    // gives the window's own font.
    m_fontDialogUsed = true;
    const auto chosen = m_dialogs.font(fontDialogStart());
    if (!chosen)
        return;
    // Stored before the signal, so a slot that asks for textFontDialogFont() gets the new font.
    // Both happen for any viewer shown, even one that is neither kind of text edit and so is left
    // unchanged below.
    m_confirmedFont = *chosen;
    emit fontConfirmed(*chosen);
    // A plain text edit has one font and one colour for its whole text, so the selection plays no
    // part here.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(shown)) {
        plain->setFont(chosen->font);
        QPalette pal = plain->palette();
        pal.setColor(QPalette::Text, chosen->color);
        plain->setPalette(pal);
        m_workspace.markDataChanged(plain);
    } else if (auto *rich = qobject_cast<QTextEdit *>(shown)) {
        // Face, size, all four style bits and colour, so that a style the range had goes too.
        const QFont &font = chosen->font;
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        format.setFontPointSize(font.pointSizeF());
        // The weight is reduced to two steps: DemiBold (600) counts as bold and becomes 700, Light
        // (300) becomes 400.
        format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(font.italic());
        format.setFontUnderline(font.underline());
        format.setFontStrikeOut(font.strikeOut());
        format.setForeground(chosen->color);
        // This is a copy of the editor's cursor; moving it below leaves the caret on screen where
        // it was.
        QTextCursor cursor = rich->textCursor();
        if (cursor.hasSelection()) {
            // Merging touches only the properties set above; others in the range, such as a
            // background, stay.
            cursor.mergeCharFormat(format);
        } else {
            // No selection: the one character at the end of the text. The document keeps its
            // format with the last block, and text typed into an empty last line takes it; the
            // caret's own typing format stays as it was.
            cursor.movePosition(QTextCursor::End);
            cursor.mergeBlockCharFormat(format);
        }
        m_workspace.markDataChanged(rich);
    }
}

FontChoice CommandHandler::fontDialogStart() const
{
    // Until a font has been confirmed, the dialog starts with the main window's font and the
    // default colour of FontChoice.
    return m_confirmedFont.value_or(FontChoice{m_window->font()});
}

std::optional<FontChoice> CommandHandler::textFontDialogFont() const
{
    if (!m_fontDialogUsed)
        return std::nullopt;
    return fontDialogStart();
}

void CommandHandler::textCommand(Command command)
{
    // With no viewer, or one of another kind, both casts give null and the command does nothing.
    QWidget *shown = m_workspace.shownViewer();
    auto *plain = qobject_cast<QPlainTextEdit *>(shown);
    auto *rich = qobject_cast<QTextEdit *>(shown);
    struct Op {
        Command command;
        void (QPlainTextEdit::*plain)();
        void (QTextEdit::*rich)();
    };
    // The two editor classes have no common base that offers these slots, so each row names the
    // slot of both.
    const Op ops[] = {
        {Command::CopyText, &QPlainTextEdit::copy, &QTextEdit::copy},
        {Command::CutText, &QPlainTextEdit::cut, &QTextEdit::cut},
        {Command::PasteText, &QPlainTextEdit::paste, &QTextEdit::paste},
        {Command::UndoText, &QPlainTextEdit::undo, &QTextEdit::undo},
    };
    for (const Op &op : ops) {
        if (op.command != command)
            continue;
        if (plain)
            (plain->*op.plain)();
        else if (rich)
            (rich->*op.rich)();
    }
}
