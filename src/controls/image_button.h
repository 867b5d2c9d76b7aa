#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

class ImageButton;
class QAction;

// The visible picture of an image button: it takes the presses and reports the release.
class ImageButtonPicture : public QLabel {
    Q_OBJECT
public:
    explicit ImageButtonPicture(ImageButton *button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ImageButton *m_button;
};

// A borderless panel showing one of four pictures: normal, hover, pressed, disabled. Tab reaches
// it and Space or Enter presses it; a screen reader knows it as a button named by its hint.
class ImageButton : public QFrame {
    Q_OBJECT
public:
    enum class State { Normal, Hover, Pressed, Disabled };
    // How the state suffix joins the picture name: "_s", "_S", or before the extension.
    enum class SuffixMode { Lower, Upper, BeforeDot };

    explicit ImageButton(QWidget *owner = nullptr);

    void setupButton(QWidget *parent, int left, int top, int width, int height, const QString &pictureName,
                     SuffixMode suffixMode = SuffixMode::Lower);
    void showDisabled(bool disabled);
    // The command the button gives: its release triggers the action, and the button is offered,
    // and looks it, exactly while the action is enabled.
    void setAction(QAction *action);
    QAction *action() const { return m_action; }
    // As a release of the picture, while the button takes input.
    void click();

    ImageButtonPicture *visiblePicture() const { return m_visible; }
    State shownState() const { return m_state; }
    QString pictureName() const { return m_name; }

    // The picture as it is shown on background: itself, or, when the background is dark and most
    // of the picture too dark to be told from it, with a one-pixel outline in the colour outline.
    static QPixmap pictureOn(const QPixmap &picture, const QColor &background, const QColor &outline);

signals:
    // The button's picture was released: its command runs.
    void released();

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class ImageButtonPicture;
    void setShown(State state);
    void followAction();
    void runCommand();
    static QString stateName(const QString &base, const QString &suffix, SuffixMode mode);

    ImageButtonPicture *m_visible = nullptr;
    QPixmap m_pictures[4];
    // The table names of the four pictures; empty for one the table lacks.
    QString m_pictureNames[4];
    // Which pictures are decoded for the palette of now.
    bool m_decoded[4] = {};
    State m_state = State::Normal;
    QString m_name;
    QPointer<QAction> m_action;
};
