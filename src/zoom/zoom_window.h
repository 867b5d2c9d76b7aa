#pragma once

#include "formats/fontspec.h"
#include "store/image_pane.h"
#include "store/picture_control.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QWidget>

class ImageButton;
class QLabel;
class QLineEdit;
class QRadioButton;
struct FontChoice;

// "Размер и текст": resizes one picture of an image pane with the mouse, brings back its initial
// size, and writes one line of text on it. While the window is open its picture takes the
// pointer moves, presses and releases first.
class ZoomWindow : public QWidget {
    Q_OBJECT
public:
    // What the zoom picture's pointer shows: the picture, the resize band, a resize under way.
    enum class Pointer { Hand, Drag, SizeAll };

    static constexpr int kWidth = 430;
    static constexpr int kHeight = 100;

    // Beside the main window, or where the user last put it, with its icon.
    explicit ZoomWindow(QWidget &mainWindow);
    ~ZoomWindow() override;

    // The picture the window works on from now on; it gets its source copy and the handlers.
    void setPicture(ImagePane &pane, int index);
    ImagePane *pane() const { return m_pane; }
    // The picture's position in its pane; -1 once it is gone.
    int pictureIndex() const;

    // A release shows a quick stand-in at once and the sharp picture when it is computed; this
    // puts the sharp one in place now. Everything else the window does waits for it first.
    void finishPendingResize();

    void restoreOriginalSize();
    void setImageText();
    void cancelImageText();
    // The font the next text is written with.
    void chooseTextFont(const FontChoice &choice);
    const FontSpec &textFont() const { return m_textFont; }
    // The text field shows the font last confirmed in the font dialog.
    void setTextFieldFont(const QFont &font);

    bool keepsProportions() const { return m_keepProportions; }
    Pointer pointer() const { return m_pointer; }

    ImageButton *restoreButton() const { return m_restore; }
    ImageButton *setTextButton() const { return m_setText; }
    ImageButton *cancelTextButton() const { return m_cancelText; }
    QRadioButton *keepProportionsChoice() const { return m_keepChoice; }
    QRadioButton *freeChoice() const { return m_freeChoice; }
    QLineEdit *textField() const { return m_textField; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void installHandlers();
    void removeHandlers();
    void setPointer(Pointer pointer);
    void released(QPoint point);

    QPointer<ImagePane> m_pane;
    QPointer<PictureControl> m_picture;
    bool m_handlersInstalled = false;
    QFuture<QImage> m_pendingResize;
    bool m_resizePending = false;
    QFutureWatcher<QImage> m_resizeWatcher;
    FontSpec m_textFont{QStringLiteral("Arial"), 12};
    bool m_keepProportions = true;
    Pointer m_pointer = Pointer::Hand;

    ImageButton *m_restore = nullptr;
    QLabel *m_resizeLabel = nullptr;
    QRadioButton *m_keepChoice = nullptr;
    QRadioButton *m_freeChoice = nullptr;
    QLabel *m_textLabel = nullptr;
    QLineEdit *m_textField = nullptr;
    ImageButton *m_setText = nullptr;
    ImageButton *m_cancelText = nullptr;
};
