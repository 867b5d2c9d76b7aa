#pragma once

#include <QFrame>

class QLabel;

// A borderless bar that image buttons sit on.
class CPanelBut : public QFrame {
    Q_OBJECT
public:
    explicit CPanelBut(QWidget *owner = nullptr);

    // Sizes are unsigned 16-bit, as every bar is built from them.
    void SetupBar(QWidget *parent, quint16 left, quint16 top, quint16 width, quint16 height,
                  const QString &backgroundName);
    QLabel *background() const { return m_background; }

private:
    QLabel *m_background = nullptr;
};
