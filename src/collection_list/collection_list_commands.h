#pragma once

#include "model/collection_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CollectionCommands;
class CollectionDocument;
class CollectionListPanel;
class Dialogs;
class DocumentReports;
struct SettingsFile;

// The six commands of the collection list panel. They change the list only through its model, which
// writes each edit whole at once and shows it in the boxes once the file holds it; a refusal says
// why and leaves the list and the boxes as they were. They follow the panel as it was built: its
// grouping, not a setting changed since.
class CollectionListCommands : public QObject {
    Q_OBJECT
public:
    CollectionListCommands(CollectionListPanel &panel, const CollectionDocument &document, CollectionCommands &collections,
                           CollectionListModel &list, DocumentReports &reports, const SettingsFile &settings,
                           Dialogs &dialogs);

    void open();
    void create();
    void renameCollection();
    void renameGroup();
    void moveToGroup();
    void deleteCollection();

private:
    // Whether an edit was done; says why a write of it failed.
    bool done(CollectionListModel::Edit edit) const;
    // Whether the fields can stand in a line of the list file; says why not.
    bool listable(const QStringList &fields) const;
    // The chosen collection's line by what it holds, in the listing the panel shows.
    CollectionListRef refOf(int line) const;
    void deleteData(const QString &folder);

    CollectionListPanel &m_panel;
    const CollectionDocument &m_document;
    CollectionCommands &m_collections;
    CollectionListModel &m_list;
    DocumentReports &m_reports;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
};
