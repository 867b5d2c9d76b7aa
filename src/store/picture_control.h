#pragma once

#include <QImage>
#include <QWidget>

// One displayed picture of the image pane: the control is exactly as large as its image. The
// selection frame is painted over the image and never becomes part of its pixels.
class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(const QImage &image, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // The control takes the image's size; its top-left corner stays.
    void setImage(const QImage &image);

    // The picture's position in the pane.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

signals:
    // A left button pressed and released over the picture.
    void clicked(PictureControl *control);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    int m_position = -1;
    bool m_selected = false;
    bool m_pressed = false;
};
