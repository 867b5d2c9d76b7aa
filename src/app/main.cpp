#include "app/example_notebook.h"
#include "app/main_window.h"
#include "app/program_loop.h"
#include "formats/settings_file.h"
#include "model/language_files.h"
#include "model/settings_store.h"
#include "platform/qt/bring_to_front.h"
#include "platform/qt/pramo_application.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_translations.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "texts/texts.h"

#include <QDebug>

int main(int argc, char **argv)
{
    texts::loadDefaultTexts();
    PramoApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("pramo"));
    app.setDesktopFileName(QStringLiteral("org.pramo.Pramo"));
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
    if (!instance.acquire())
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
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window,
                     [&window] { bringWindowToFront(&window); });
    window.show();
    // A new user sees a notebook at once.
    if (firstStart)
        window.exampleNotebook().openOnFirstStart();
    const int rc = runProgramLoop(window);
    setDialogs(nullptr);
    return rc;
}
