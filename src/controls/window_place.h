#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// Where one of the program's smaller windows opens: where the user last put a window of its kind,
// else beside the main window when the screen has room there, else in the main window's bottom
// right corner, so that it covers neither the tree nor the bars nor the top left corner of the
// right pane, where a picture's text is drawn. The places are kept in a small file of the program folder.
class WindowPlace : public QObject {
    Q_OBJECT
public:
    // Places window when it is first shown, at its size then, and remembers under name where the
    // user moves it. Call once, before the window is shown; it needs a main window to go beside.
    static void settle(QWidget &window, const QWidget &mainWindow, const QString &name);

    // The top left corner of a frame of frameSize beside mainFrame within the screen's available
    // area: right of it, else left of it, else inside its bottom right corner; never off the area
    // when it fits.
    static QPoint besideMainWindow(QSize frameSize, const QRect &mainFrame, const QRect &available);

    static QString filePath();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowPlace(QWidget &window, const QWidget &mainWindow, QString name);
    ~WindowPlace() override;
    void place();
    void remember();

    QWidget &m_window;
    const QWidget *m_mainWindow;
    QString m_name;
    bool m_placed = false;
    QPoint m_placedAt;
    QPoint m_lastSeen;
};
