#include "app/pane_splitter.h"

#include "app/main_window_bars.h"
#include "platform/qt/anchors.h"
#include "controls/button_bar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kRightPaneStart = 19; // the right pane starts this far right of the left pane's width
// A stored pane width is restored as far as it leaves the right pane the room a drag leaves the
// left one.
constexpr int kMinRightPaneWidth = PaneSplitter::kMinDragWidth;
} // namespace

PaneSplitter::PaneSplitter(QWidget *window, QWidget *client, const MainWindowBars &bars, QObject *parent)
    : QObject(parent), m_window(window), m_client(client), m_bars(bars)
{
    m_bars.rightPane->installEventFilter(this);
    m_bars.splitterBar->installEventFilter(this);
    m_bars.splitterGrip->installEventFilter(this);
}

void PaneSplitter::applyStoredPaneWidth(int storedWidth)
{
    // A remembered pane wider than the build width allows is restored once the window is at its
    // final size. The client already has that size, but its anchored bars still stand as built
    // until its own resize event: they are placed first, so that the move is taken from there.
    applyAnchors(m_client);
    const int wanted = qMin(storedWidth, m_client->width() - kRightPaneStart - kMinRightPaneWidth);
    const int d = m_bars.leftPane->width() - wanted;
    if (d < 0)
        movePaneBoundary(d);
}

void PaneSplitter::followLeftPane()
{
    const QWidget *left = m_bars.leftPane;
    m_bars.splitterBar->move(left->x() + left->width() + 5, m_bars.splitterBar->y());
}

void PaneSplitter::movePaneBoundary(int d)
{
    ButtonBar *left = m_bars.leftPane;
    ButtonBar *right = m_bars.rightPane;
    ButtonBar *splitter = m_bars.splitterBar;
    setBounds(left, left->x(), left->y(), left->width() - d, left->height());
    setBounds(right, right->x() - d, right->y(), right->width() + d, right->height());
    setBounds(splitter, splitter->x() - d, splitter->y(), splitter->width(), splitter->height());
    left->update();
    right->update();
    splitter->update();
}

void PaneSplitter::pressed(const QPoint &pos)
{
    // The split cursor is shown for the drag only: set on the whole window it would stay over
    // every control afterwards.
    m_window->setCursor(Qt::SplitHCursor);
    m_dragging = true;
    m_down = pos;
}

void PaneSplitter::released(const QPoint &pos)
{
    const int d = m_down.x() - pos.x();
    if (m_bars.leftPane->width() - d > kMinDragWidth) {
        movePaneBoundary(d);
        emit boundaryMoved();
    }
}

bool PaneSplitter::eventFilter(QObject *watched, QEvent *event)
{
    const bool onSplitter = watched == m_bars.splitterBar || watched == m_bars.splitterGrip;
    const bool onRightPane = watched == m_bars.rightPane;
    if (event->type() == QEvent::MouseButtonPress && (onSplitter || onRightPane)) {
        pressed(static_cast<QMouseEvent *>(event)->position().toPoint());
        return onSplitter;
    }
    if (event->type() == QEvent::MouseButtonRelease && (onSplitter || onRightPane)) {
        if (m_dragging) {
            m_window->unsetCursor();
            m_dragging = false;
        }
        if (onSplitter) {
            released(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
