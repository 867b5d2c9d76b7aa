/*
 * Finds a help document on disk and shows it in one of three ways: the reader program named in the
 * settings, the document opener, or a help window created by a module. The help window is the
 * fallback when either of the others fails, and it is kept by path so that a second request can
 * raise it again.
 */
#include "help/help_documents.h"

#include "formats/settings_file.h"
#include "model/help_file_names.h"
#include "platform/data_files.h"
#include "platform/dialogs.h"
#include "platform/document_opener.h"
#include "platform/outside_program.h"
#include "texts/texts.h"

#include <QDebug>
#include <QFileInfo>
#include <QWidget>

namespace {

// This name and the signature below must both match what the module exports: the cast in
// showHelpWindow is not checked by the compiler.
constexpr char kOpenHelpWindow[] = "pramoOpenHelpWindow1";
using OpenHelpWindow = QWidget *(*)(const QString &path, QWidget *owner, QString *error);

} // namespace

HelpDocuments::HelpDocuments(QWidget &window, const SettingsFile &settings, Dialogs &dialogs, QStringList modulePaths)
    : QObject(nullptr),
      m_window(window),
      m_settings(settings),
      m_dialogs(dialogs),
      m_opener(new DocumentOpener(this)),
      m_module(std::move(modulePaths))
{
    // The opener reports failure by signal, so openPath returns without a result and the fallback
    // starts from here.
    connect(m_opener, &DocumentOpener::failed, this, &HelpDocuments::showHelpWindow);
}

HelpDocuments::~HelpDocuments() = default;

void HelpDocuments::openShortHelp() { openFirstOf(shortHelpNames()); }

void HelpDocuments::openDescription() { openFirstOf(descriptionNames(m_settings.name_pdf)); }

void HelpDocuments::openFirstOf(const QStringList &names)
{
    if (names.isEmpty() || names.first().isEmpty())
        return;
    // The help lies with the program, wherever it was started from.
    for (const QString &name : names) {
        const QString path = findHelpFile(name);
        if (QFileInfo(path).isFile()) {
            openPath(path);
            return;
        }
    }
    // With no candidate on disk the first name still goes on, so that without a reader set the
    // message can name the missing file.
    openPath(findHelpFile(names.first()));
}

void HelpDocuments::openPath(const QString &path)
{
    const QString reader = m_settings.path_pdf;
    if (!reader.isEmpty()) {
        // The reader gets the file name as one argument; no shell sees either.
        QString program = reader;
        program.remove(QLatin1Char('"'));
        // Zero ends the matter; any other code is shown, and the help window steps in if the file
        // exists.
        if (const int code = runProgramAndWait(program, {path})) {
            m_dialogs.message(tx(Txt::pdf_start_error) + QString::number(code));
            if (QFileInfo(path).isFile())
                showHelpWindow(path);
        }
        return;
    }
    if (!QFileInfo(path).isFile()) {
        m_dialogs.message(tx(Txt::help_missing) + path);
        return;
    }
    m_opener->open(path);
}

QWidget *HelpDocuments::helpWindow(const QString &path) const { return m_helpWindows.value(path); }

void HelpDocuments::showHelpWindow(const QString &path)
{
    if (QWidget *shown = m_helpWindows.value(path)) {
        shown->show();
        shown->raise();
        shown->activateWindow();
        return;
    }
    const auto open = reinterpret_cast<OpenHelpWindow>(m_module.resolve(kOpenHelpWindow));
    if (!open) {
        qWarning().noquote() << "The help window's module did not load:" << m_module.errorText();
        m_dialogs.message(tx(Txt::help_no_viewer) + path);
        return;
    }
    QString error;
    QWidget *window = open(path, &m_window, &error);
    if (!window) {
        qWarning().noquote() << path + QStringLiteral(": ") + error;
        m_dialogs.message(tx(Txt::help_unreadable) + path);
        return;
    }
    // Recorded only after a successful open, so a failed path is tried afresh next time.
    m_helpWindows.insert(path, window);
    window->show();
}
