#pragma once

class MainWindow;

// Runs the application's event loop until the main window's close goes through, and ends it
// then, whatever else is open or shown. The toolkit's own quit after the last window is only a
// posted event, which any window shown before it is handled cancels, a tooltip even; the
// process would stay with no window at all.
int runProgramLoop(MainWindow &window);
