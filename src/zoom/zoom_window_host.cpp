/*
 * Ties the image panes the workspace creates to one shared zoom window. A pane's request builds
 * the window if there is none and points it at the picture, while the pane's selection lock asks
 * whether it is visible. A confirmed font is remembered even without a window, for the next one
 * built.
 */
#include "zoom/zoom_window_host.h"

#include "platform/dialogs.h"
#include "store/image_pane.h"
#include "store/workspace.h"
#include "zoom/zoom_window.h"

ZoomWindowHost::ZoomWindowHost(QWidget &mainWindow, Workspace &workspace)
    : m_mainWindow(mainWindow), m_workspace(workspace)
{
    connect(&workspace, &Workspace::imagePaneCreated, this, &ZoomWindowHost::watchPane);
    connect(&workspace, &Workspace::selectedNodeChanging, this, &ZoomWindowHost::selectedNodeChanging);
}

ZoomWindowHost::~ZoomWindowHost() { delete m_window.data(); }

void ZoomWindowHost::watchPane(ImagePane *pane)
{
    // The pane keeps this function, so it holds a guarded pointer: once the host is gone the
    // answer is false.
    pane->setSelectionLock([host = QPointer<ZoomWindowHost>(this)] {
        return host && host->m_window && host->m_window->isVisible();
    });
    connect(pane, &ImagePane::sizeTextRequested, this, [this, pane](int index) { openZoomWindow(*pane, index); });
}

void ZoomWindowHost::openZoomWindow(ImagePane &pane, int index)
{
    if (index < 0 || index >= pane.count())
        return;
    if (!m_window) {
        m_window = new ZoomWindow(m_mainWindow);
        if (m_textFieldFont)
            m_window->setTextFieldFont(*m_textFieldFont);
    }
    m_window->setPicture(pane, index);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void ZoomWindowHost::selectedNodeChanging()
{
    // A hidden window is kept for reuse. Deleting clears m_window, so the next request builds
    // anew.
    if (m_window && m_window->isVisible())
        delete m_window.data();
}

void ZoomWindowHost::takeConfirmedFont(const FontChoice &choice)
{
    m_textFieldFont = choice.font;
    if (!m_window)
        return;
    m_window->setTextFieldFont(choice.font);
    if (qobject_cast<ImagePane *>(m_workspace.shownViewer()))
        m_window->chooseTextFont(choice);
}
