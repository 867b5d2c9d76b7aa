#include "controls/window_place.h"

#include "controls/beside_owner.h"
#include "formats/window_places_file.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QMap<QString, QPoint> readPlaces()
{
    QByteArray bytes;
    if (readFileWhole(WindowPlace::filePath(), &bytes, 1 << 20) != 0)
        return {};
    return readWindowPlaces(bytes);
}

// A place the user chose on a screen that is no more, or that now shows too little of the
// window's caption to take hold of it, is not used.
bool stillReachable(const QRect &frame)
{
    const QPoint caption(frame.left() + qMin(frame.width() / 2, 100), frame.top() + 10);
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(caption))
            return true;
    }
    return false;
}

} // namespace

QString WindowPlace::filePath()
{
    return programFilePath(QStringLiteral("WindowPlaces.txt"));
}

void WindowPlace::settle(QWidget &window, const QWidget &mainWindow, const QString &name)
{
    new WindowPlace(window, mainWindow, name);
}

WindowPlace::WindowPlace(QWidget &window, const QWidget &mainWindow, QString name)
    : QObject(&window), m_window(window), m_mainWindow(&mainWindow), m_name(std::move(name))
{
    window.installEventFilter(this);
}

WindowPlace::~WindowPlace()
{
    // Closed with the program while still open: where it stood counts as well.
    if (m_placed && m_lastSeen != m_placedAt)
        remember();
}

void WindowPlace::place()
{
    m_placed = true;
    // The frame of the window to come, taken as thick as the main window's.
    const QRect mainFrame = m_mainWindow->frameGeometry();
    const QMargins frame(m_mainWindow->geometry().left() - mainFrame.left(),
                         m_mainWindow->geometry().top() - mainFrame.top(),
                         mainFrame.right() - m_mainWindow->geometry().right(),
                         mainFrame.bottom() - m_mainWindow->geometry().bottom());
    const QSize frameSize = m_window.size().grownBy(frame);

    // Places are those of the window's inside: a window manager puts a window that is yet to
    // show by its inside, whatever frame it gives it.
    const QPoint inside(frame.left(), frame.top());
    const auto places = readPlaces();
    if (const auto it = places.constFind(m_name);
        it != places.cend() && stillReachable(QRect(*it - inside, frameSize))) {
        m_placedAt = *it;
    } else {
        const QScreen *screen = m_mainWindow->screen();
        const QRect available = screen ? screen->availableGeometry() : mainFrame;
        m_placedAt = besideOwner(mainFrame, frameSize, available) + inside;
    }
    m_window.setGeometry(QRect(m_placedAt, m_window.size()));
    m_lastSeen = m_placedAt;
}

void WindowPlace::remember()
{
    auto places = readPlaces();
    if (places.value(m_name) == m_lastSeen && places.contains(m_name))
        return;
    places.insert(m_name, m_lastSeen);
    // A place not kept only opens the window at its usual place next time: nothing to say.
    writeFileWhole(filePath(), windowPlacesBytes(places));
    m_placedAt = m_lastSeen;
}

bool WindowPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_placed && !event->spontaneous())
                place();
            break;
        case QEvent::Move:
            if (m_placed && m_window.isVisible())
                m_lastSeen = m_window.geometry().topLeft();
            break;
        case QEvent::Hide:
            if (m_placed && m_lastSeen != m_placedAt)
                remember();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
