#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// A small tool window with the program's credits: six centred bold lines, each in its colour.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 123;
    static constexpr int kHeight = 105;
    static constexpr int kPointSize = 8;

    // Builds the window and shows it; its right edge meets the owner's, and so do their tops.
    explicit AboutWindow(QWidget &owner);

    const QList<QLabel *> &lines() const { return m_lines; }

private:
    QList<QLabel *> m_lines;
};
