#pragma once

#include <QAccessibleWidget>

class ImageButton;

// What a screen reader sees of an image button: a button named and described by its hint (unless
// the window gave it a name of its own), that can be pressed. Its picture is no part of it.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(ImageButton *button);

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    ImageButton *button() const;
};
