#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

// Where one of the program's smaller windows opens: where the user last put a window of its kind,
// else beside the main window where the screen has room (besideOwner), so that it covers neither
// the tree nor the top left corner of the right pane, where a picture's text is drawn. The places
// are kept in a small file of the program folder.
class WindowPlace : public QObject {
    Q_OBJECT
public:
    // Places window when it is first shown, at its size then, and remembers under name where the
    // user moves it. Call once, before the window is shown; it needs a main window to go beside.
    static void settle(QWidget &window, const QWidget &mainWindow, const QString &name);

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
