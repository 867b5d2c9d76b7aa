#pragma once

#include "app/main_window_actions.h"
#include "platform/dialogs.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class CollectionCommands;
class Dialogs;
class DocumentReports;
class NodeDataCommands;
class NodeDataStore;
class PrinterService;
class PrintWindow;
class SearchWindow;
class TextSearch;
class TreeEditor;
class QWidget;
class Workspace;
struct SettingsFile;
struct MainWindowBars;

// Carries out the commands of the main window's bar, whichever way they are given: each runs when
// its action is triggered.
class CommandHandler : public QObject {
    Q_OBJECT
public:
    CommandHandler(QWidget *window, const MainWindowBars &bars, MainWindowActions &actions, Workspace &workspace,
                   const SettingsFile &settings, Dialogs &dialogs, const DocumentReports &reports, NodeDataStore &nodeData,
                   TreeEditor &treeEditor, CollectionCommands &collections, NodeDataCommands &dataCommands,
                   QObject *parent = nullptr);
    ~CommandHandler() override;

    // The commands that belong to the main window itself.
    void fontCommand();
    // Copy, cut, paste or undo in the text on screen; nothing for any other command.
    void textCommand(Command command);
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
    FontChoice fontDialogStart() const;

    QWidget *m_window;
    const MainWindowBars &m_bars;
    Workspace &m_workspace;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    CollectionCommands &m_collections;
    std::unique_ptr<TextSearch> m_textSearch;
    std::unique_ptr<SearchWindow> m_searchWindow;
    // The font last confirmed in the font dialog; the dialog starts with it.
    std::optional<FontChoice> m_confirmedFont;
    std::unique_ptr<PrinterService> m_printers;
    QPointer<PrintWindow> m_printWindow;
    // The dialog counts as made from its first use on, confirmed or cancelled.
    bool m_fontDialogUsed = false;
};
