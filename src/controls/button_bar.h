#pragma once

#include <QFrame>

class QLabel;

// A borderless bar that image buttons sit on.
class ButtonBar : public QFrame {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget *owner = nullptr);

    // Sizes are unsigned 16-bit, as every bar is built from them.
    void setupBar(QWidget *parent, quint16 left, quint16 top, quint16 width, quint16 height,
                  const QString &backgroundName);
    QLabel *background() const { return m_background; }

private:
    QLabel *m_background = nullptr;
};
