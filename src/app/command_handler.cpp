#include "app/command_handler.h"

#include "app/main_window_bars.h"
#include "controls/image_button.h"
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
#include <QColor>
#include <QKeySequence>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

CommandHandler::Route is(ImageButton *button, std::function<void(ImageButton *)> action)
{
    return {[button](const ImageButton *b) { return b == button; }, std::move(action)};
}

CommandHandler::Route isAny(std::initializer_list<ImageButton *> buttons, std::function<void(ImageButton *)> action)
{
    std::vector<ImageButton *> list(buttons);
    return {[list](const ImageButton *b) { return std::find(list.begin(), list.end(), b) != list.end(); },
            std::move(action)};
}

} // namespace

CommandHandler::CommandHandler(QWidget *window, const MainWindowBars &bars, Workspace &workspace,
                               CollectionCommands &collections, NodeDataCommands &dataCommands, QObject *parent)
    : QObject(parent), m_window(window), m_bars(bars), m_workspace(workspace), m_collections(collections),
      m_textSearch(std::make_unique<TextSearch>(workspace, *bars.findup, *bars.findc)),
      m_printers(std::make_unique<LazyPrinterService>())
{
    const MainWindowBars &b = bars;
    Workspace *w = &workspace;
    // The order is the routing order; routes of other windows join in place as they appear.
    m_routes = {
        is(b.find, [this](ImageButton *) { openSearchWindow(); }),
        is(b.findt, [this](ImageButton *) { m_textSearch->findFromTop(); }),
        is(b.findup, [this](ImageButton *) { m_textSearch->findUp(); }),
        is(b.findc, [this](ImageButton *) { m_textSearch->findDown(); }),
        is(b.opSp, [&collections](ImageButton *) { collections.returnToCollectionList(); }),
        is(b.setData, [w, box = b.dataKindBox](ImageButton *) { w->treeEditor().setNodeData(DataKind(box->currentIndex())); }),
        is(b.writeDat, [w](ImageButton *) { w->nodeData().saveSelectedNodeData(); }),
        is(b.writeDatOut, [&dataCommands](ImageButton *) { dataCommands.exportNodeData(); }),
        is(b.fontText, [this](ImageButton *) { fontCommand(); }),
        isAny({b.copyText, b.cutText, b.pasteText, b.undoText}, [this](ImageButton *button) { textCommand(button); }),
        is(b.print, [this](ImageButton *) { openPrintWindow(); }),
        is(b.winShow, [this](ImageButton *) { SeparateViewWindow::open(m_workspace, *m_window); }),
        is(b.loadIm, [&dataCommands](ImageButton *) { dataCommands.loadPicture(); }),
        is(b.infoDat, [this](ImageButton *) { InfoWindow::open(m_workspace, textFontDialogFont(), *m_window); }),
    };
    for (ImageButton *button : {b.find, b.findt, b.findup, b.findc, b.opSp, b.setData, b.writeDat, b.writeDatOut,
                         b.fontText, b.copyText, b.cutText, b.pasteText, b.undoText, b.print, b.winShow,
                         b.loadIm, b.infoDat})
        listen(button);

    addShortcut(QKeySequence::Find, b.find);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), b.findt);
    addShortcut(QKeySequence::FindNext, b.findc);
    addShortcut(QKeySequence::FindPrevious, b.findup);
    addShortcut(QKeySequence::Print, b.print);
}

void CommandHandler::addShortcut(const QKeySequence &keys, ImageButton *button)
{
    auto *action = new QAction(m_window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    connect(action, &QAction::triggered, this, [this, button] {
        // As a click: only a button the window shows and offers takes it, and whoever listens to
        // the button hears it.
        if (button->isEnabled() && button->isVisibleTo(m_window) && button->shownState() != ImageButton::State::Disabled)
            emit button->released();
    });
}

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
    m_printWindow = new PrintWindow(m_workspace, *m_printers, m_window);
}

PrintWindow *CommandHandler::printWindow() const { return m_printWindow; }

void CommandHandler::openSearchWindow()
{
    // One window for the run: closing it only hides it, with its rows.
    if (!m_searchWindow) {
        m_searchWindow = std::make_unique<SearchWindow>(m_workspace, m_collections, *m_bars.listPanel, m_window);
        // One choice of case for both searches.
        connect(m_searchWindow.get(), &SearchWindow::caseMatchChanged, m_textSearch.get(), &TextSearch::setCaseMatch);
    }
    m_searchWindow->present();
}

void CommandHandler::listen(ImageButton *button)
{
    connect(button, &ImageButton::released, this, [this, button] { handle(button); });
}

void CommandHandler::handle(ImageButton *button)
{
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
    QWidget *shown = m_workspace.shownViewer();
    if (!shown)
        return;
    m_fontDialogUsed = true;
    const auto chosen = m_workspace.dialogs().font(fontDialogStart());
    if (!chosen)
        return;
    m_confirmedFont = *chosen;
    emit fontConfirmed(*chosen);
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
        m_workspace.markDataChanged(rich);
    }
}

FontChoice CommandHandler::fontDialogStart() const
{
    return m_confirmedFont.value_or(FontChoice{m_window->font()});
}

std::optional<FontChoice> CommandHandler::textFontDialogFont() const
{
    if (!m_fontDialogUsed)
        return std::nullopt;
    return fontDialogStart();
}

void CommandHandler::textCommand(ImageButton *button)
{
    QWidget *shown = m_workspace.shownViewer();
    auto *plain = qobject_cast<QPlainTextEdit *>(shown);
    auto *rich = qobject_cast<QTextEdit *>(shown);
    struct Op {
        ImageButton *button;
        void (QPlainTextEdit::*plain)();
        void (QTextEdit::*rich)();
    };
    const Op ops[] = {
        {m_bars.copyText, &QPlainTextEdit::copy, &QTextEdit::copy},
        {m_bars.cutText, &QPlainTextEdit::cut, &QTextEdit::cut},
        {m_bars.pasteText, &QPlainTextEdit::paste, &QTextEdit::paste},
        {m_bars.undoText, &QPlainTextEdit::undo, &QTextEdit::undo},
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
