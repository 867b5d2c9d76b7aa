#pragma once

class QWidget;

// Brings the window in front of the others and gives it the focus, as a second start of the
// program asks. A maximized window stays maximized; a minimized one comes back in the state it
// had before it was minimized.
void bringWindowToFront(QWidget *window);
