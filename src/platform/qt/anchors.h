#pragma once

class QWidget;

// Edge anchors: a control keeps a fixed distance to the edges of its parent that it is anchored
// to. Left and right together stretch it, right alone moves it; likewise top and bottom.
enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8, AnchorAll = 15 };

// Takes the distances from the control's present place in its parent.
void setAnchors(QWidget *control, int anchors);
// Moves an anchored (or any) control by code; its distances are taken again from the new place.
void setBounds(QWidget *control, int left, int top, int width, int height);
// Places the anchored children of parent for its present size now. A parent not yet shown
// gets its resize event only when it is shown, after the window's own; code that moves a child
// before then must first bring the others to the size the parent already has.
void applyAnchors(QWidget *parent);
