#pragma once

#include "controls/button_bar.h"

// The collection list panel in the left pane. Its list and commands come with the collection
// list; until then it is the bare panel with its click rule.
class CollectionListPanel : public ButtonBar {
    Q_OBJECT
public:
    explicit CollectionListPanel(QWidget *owner = nullptr);

    // Clears the choice of the collection chooser (no item selected).
    void clearChoice();

signals:
    // A click on the panel's own surface, not on one of its controls.
    void surfaceClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
