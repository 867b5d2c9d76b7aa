#pragma once

#include "zoom/zoom_window.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <optional>

class ImagePane;
class Workspace;
struct FontChoice;

// Keeps the one zoom window: made by the first "Размер/Текст", then hidden and shown, and
// destroyed when another node is selected while it is visible. Every image pane opens it, and
// keeps its selection while it is visible.
class ZoomWindowHost : public QObject {
    Q_OBJECT
public:
    ZoomWindowHost(QWidget &mainWindow, Workspace &workspace);
    ~ZoomWindowHost() override;

    // Opens the window on a picture of the pane; nothing without a picture.
    void openZoomWindow(ImagePane &pane, int index);
    ZoomWindow *window() const { return m_window; }

    // A font confirmed in the font dialog: the text field shows it, and with pictures on screen
    // the window writes its next text in it.
    void takeConfirmedFont(const FontChoice &choice);

private:
    void watchPane(ImagePane *pane);
    void selectedNodeChanging();

    QWidget &m_mainWindow;
    Workspace &m_workspace;
    QPointer<ZoomWindow> m_window;
    std::optional<QFont> m_textFieldFont;
};
