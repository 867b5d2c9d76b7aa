#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>

class ButG;

// The visible picture of an image button: it takes the presses and reports the release.
class ButGPicture : public QLabel {
    Q_OBJECT
public:
    explicit ButGPicture(ButG *button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ButG *m_button;
};

// A borderless panel showing one of four pictures: normal, hover, pressed, disabled.
class ButG : public QFrame {
    Q_OBJECT
public:
    enum class State { Normal, Hover, Pressed, Disabled };
    enum SuffixMode : quint8 { LowerSuffix = 0, UpperSuffix = 1, SuffixBeforeDot = 2 };

    explicit ButG(QWidget *owner = nullptr);

    void SetupButton(QWidget *parent, int left, int top, int width, int height, const QString &pictureName,
                     quint8 suffixMode = LowerSuffix);
    void ShowDisabled(bool disabled);

    ButGPicture *visiblePicture() const { return m_visible; }
    State shownState() const { return m_state; }
    QString pictureName() const { return m_name; }

signals:
    // The button's picture was released: its command runs.
    void released();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class ButGPicture;
    void setShown(State state);
    static QString stateName(const QString &base, const QString &suffix, quint8 mode);

    ButGPicture *m_visible = nullptr;
    QPixmap m_pictures[4];
    State m_state = State::Normal;
    QString m_name;
};
