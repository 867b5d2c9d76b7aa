#pragma once

#include "app/main_window.h"
#include "formats/settings_file.h"
#include "platform/qt/pramo_application.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/single_instance.h"
#include "texts/texts.h"

#include <QString>
#include <memory>

// The program as pramo starts it, up to its main window on screen, for the benchmarks that time
// what a user waits for in the real window.
class BenchWindow {
public:
    BenchWindow(int &argc, char **argv) : m_app(argc, argv)
    {
        m_app.setApplicationName(QStringLiteral("pramo"));
    }

    // Shows the main window; false when another instance runs already.
    bool start()
    {
        if (!m_instance.acquire())
            return false;
        setDialogs(&m_dialogs);
        m_window = std::make_unique<MainWindow>(m_settings, m_dialogs);
        m_window->show();
        return true;
    }

    PramoApplication &app() { return m_app; }
    MainWindow &window() { return *m_window; }

private:
    // The texts come before anything that shows one, as in pramo's main.
    struct Texts {
        Texts() { texts::loadDefaultTexts(); }
    } m_texts;
    PramoApplication m_app;
    SingleInstance m_instance;
    QtDialogs m_dialogs;
    SettingsFile m_settings;
    std::unique_ptr<MainWindow> m_window;
};
