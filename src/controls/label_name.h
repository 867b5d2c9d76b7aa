#pragma once

class QLabel;
class QWidget;

// The label beside control names it for a screen reader: the label becomes its buddy, and the
// label's text, without the dash or colon that leads over to the control, its name.
void nameByLabel(QLabel *label, QWidget *control);
