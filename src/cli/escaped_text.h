#pragma once

#include <QString>

// Text from a file or the command line as it may go to a terminal: every control character
// (C0, DEL, C1) becomes "\xNN", so that no escape sequence of a file reaches the terminal.
QString escapeControls(const QString &text);
