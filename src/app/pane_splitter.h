#pragma once

#include <QObject>
#include <QPoint>

struct MainWindowBars;
class QWidget;

// The boundary between the left and the right pane: dragged on the splitter bar (by at least
// enough to leave the left pane its room), and moved once to a stored width at start.
class PaneSplitter : public QObject {
    Q_OBJECT
public:
    // A drag never leaves the left pane narrower than this.
    static constexpr int kMinDragWidth = 280;

    PaneSplitter(QWidget *window, QWidget *client, const MainWindowBars &bars, QObject *parent = nullptr);

    // The pane width from the settings that the bars could not be built with, applied once the
    // window has its final size.
    void applyStoredPaneWidth(int storedWidth);
    // Keeps the splitter bar beside the left pane after a resize.
    void followLeftPane();

signals:
    // The user moved the boundary.
    void boundaryMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void movePaneBoundary(int d);
    void pressed(const QPoint &pos);
    void released(const QPoint &pos);

    QWidget *m_window;
    QWidget *m_client;
    const MainWindowBars &m_bars;
    QPoint m_down;
    bool m_dragging = false;
};
