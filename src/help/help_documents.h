#pragma once

#include "platform/program_module.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Dialogs;
class DocumentOpener;
class QWidget;
struct SettingsFile;

// The help menu's documents. The PDF reader of the settings opens them when one is named;
// otherwise the desktop's viewer does, and where the desktop has none, or either fails, the
// program shows the document in a help window of its own (the module pramo-help).
class HelpDocuments : public QObject {
    Q_OBJECT
public:
    HelpDocuments(QWidget &window, const SettingsFile &settings, Dialogs &dialogs,
                  QStringList modulePaths = ProgramModule::defaultPaths(QStringLiteral("pramo-help.so")));
    ~HelpDocuments() override;

    // "Краткая справка" and "Описание", in the interface's language where it has them.
    void openShortHelp();
    void openDescription();
    // The first of the names that the program's folders hold, or the first name when none does.
    void openFirstOf(const QStringList &names);
    void open(const QString &fileName) { openFirstOf({fileName}); }

    // Where the help window's module is looked for; only before its first use.
    void setModulePaths(QStringList paths) { m_module.setPaths(std::move(paths)); }
    // The help window of the program's own over that file, while it is open.
    QWidget *helpWindow(const QString &path) const;

private:
    void openPath(const QString &path);
    void showHelpWindow(const QString &path);

    QWidget &m_window;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    DocumentOpener *m_opener;
    ProgramModule m_module;
    QHash<QString, QPointer<QWidget>> m_helpWindows;
};
