#include "app/example_notebook.h"
#include "app/folder_requests.h"
#include "app/main_window.h"
#include "app/program_loop.h"
#include "app/start_arguments.h"
#include "app/window_query.h"
#include "formats/settings_file.h"
#include "model/collection_folder.h"
#include "model/language_files.h"
#include "model/settings_store.h"
#include "platform/qt/bring_to_front.h"
#include "platform/qt/pramo_application.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_translations.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "texts/texts.h"
#include "usage/usage_text.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kUsageExit = 64;

void print(std::FILE *stream, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

void printError(const QString &text) { print(stderr, "pramo: " + text.toStdString() + "\n"); }

} // namespace

int main(int argc, char **argv)
{
    // Answered before the toolkit starts, so that neither needs a display.
    switch (StartArguments::earlyAction(argc, argv)) {
    case StartArguments::Action::Help:
        print(stdout, helpText(pramoUsage()));
        return 0;
    case StartArguments::Action::Version:
        print(stdout, versionText(pramoUsage()));
        return 0;
    case StartArguments::Action::Run:
    case StartArguments::Action::Wrong:
        break;
    }

    texts::loadDefaultTexts();
    PramoApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("pramo"));
    app.setDesktopFileName(QStringLiteral("org.pramo.Pramo"));

    const StartArguments start = StartArguments::parse(app.arguments().mid(1));
    if (start.action == StartArguments::Action::Wrong) {
        printError(start.problem);
        print(stderr, usageLines(pramoUsage()));
        return kUsageExit;
    }
    // Made absolute here: a running program has a current folder of its own.
    const QString folder = start.folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(start.folder).absoluteFilePath());
    if (!folder.isEmpty() && !CollectionFolder::isCollection(folder, CollectionFolder::defaultTreeFileName())) {
        printError(start.folder + QStringLiteral(": not a collection (it has no Res folder, or no ")
                   + CollectionFolder::defaultTreeFileName() + QStringLiteral(")"));
        return 1;
    }

    // The language chosen in the settings window, before any window takes its texts. The main
    // window reads the settings again and reports a file error there.
    SettingsFile chosen;
    readSettingsFile(chosen, settingsFilePath());
    const bool ownLanguage = !chosen.name_lang.isEmpty() && applyLanguage(chosen.name_lang);
    if (!chosen.name_lang.isEmpty() && !ownLanguage)
        qWarning().noquote() << "Language file not found, the texts stay Russian:" << chosen.name_lang;
    // Qt's own Russian only goes with our Russian texts.
    if (!ownLanguage)
        installQtTranslations();

    SingleInstance instance;
    if (!instance.acquire(folder))
        return 0;
    if (!instance.isListening())
        qWarning().noquote() << tx(Txt::single_instance_not_listening) + instance.notListeningReason();

    // The general error handler reports through the same dialogs as everything else.
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);

    // Asked before the window reads or writes anything in the program folder.
    const bool firstStart = ExampleNotebook::isFirstStart(programFolder());
    SettingsFile settings;
    MainWindow window(settings, qtDialogs);
    FolderRequests folders(window);
    WindowQuery::startWhenAsked(window, &window);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                     [&window] { bringWindowToFront(&window); });
    QObject::connect(&instance, &SingleInstance::openRequested, &folders, &FolderRequests::open);
    window.show();
    // A new user sees a notebook at once, unless the command line named one.
    if (!folder.isEmpty())
        folders.open(folder);
    else if (firstStart)
        window.exampleNotebook().openOnFirstStart();
    const int rc = runProgramLoop(window);
    setDialogs(nullptr);
    return rc;
}
