#pragma once

#include <QString>

class CollectionCommands;
class Dialogs;
class DocumentReports;
class Workspace;
struct SettingsFile;

// The example notebook that comes with the program. It is always opened as a copy in the data
// folder, so that the user's edits never reach the installed files.
class ExampleNotebook {
public:
    ExampleNotebook(Workspace &workspace, CollectionCommands &collections, DocumentReports &reports,
                    const SettingsFile &settings, Dialogs &dialogs);

    // The program folder holds neither Sett nor SpisS.txt; asked before the main window is built.
    static bool isFirstStart(const QString &programFolder);
    // The example in the interface's language among the program's data folders ("examples/Example"
    // in English), else the built-in "examples/Пример"; empty when none holds either.
    static QString installedFolder(const QStringList &dataFolders);
    static QString installedFolder();
    void setSourceFolder(const QString &folder) { m_source = folder; }

    // Copies the example into the data folder under its own name, or one not taken yet ("Пример",
    // "Пример 2", ...), lists it (with grouping, in the examples' group) and opens it. Returns the
    // copy's folder, or empty when nothing was opened; a missing example or a failed copy is said
    // to the user. The copy appears under its name whole or not at all.
    QString openFreshCopy();
    // openFreshCopy() at the first start: the list file then exists and the next start is no
    // first one. Quiet when the program has no example.
    QString openOnFirstStart();

private:
    QString copyAndOpen();
    // The complete copy under its name in the data folder, or empty after saying what failed.
    QString copyIntoPlace() const;
    bool copyInto(const QString &target) const;

    Workspace &m_workspace;
    CollectionCommands &m_collections;
    DocumentReports &m_reports;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    QString m_source;
};
