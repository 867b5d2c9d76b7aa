#pragma once

#include <QString>

class CollectionCommands;
class CollectionListModel;
class Dialogs;
class DocumentReports;
class QWidget;
class Workspace;
struct SettingsFile;

// The menu's export and import: the collection, or a node's branch, out to HTML or Markdown,
// and another notebook in as a new collection, with a progress bar while they run and, at the
// end, a word on what could not be carried over.
class ExchangeCommands {
public:
    ExchangeCommands(Workspace &workspace, CollectionCommands &collections, CollectionListModel &list,
                     DocumentReports &reports, const SettingsFile &settings, Dialogs &dialogs, QWidget *window);

    void exportCommand();
    void importCommand();

private:
    Workspace &m_workspace;
    CollectionCommands &m_collections;
    CollectionListModel &m_list;
    DocumentReports &m_reports;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    QWidget *m_window;
};
