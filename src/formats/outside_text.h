#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// A text file from elsewhere (a file manager's drop): UTF-8 when its bytes are UTF-8, a leading
// byte-order mark skipped; otherwise windows-1251, the code page of the texts the earlier program
// wrote. Lines end in LF, and a line end after the last line adds no empty line, as in the
// program's own files. None when the bytes are no text: a NUL, or a control code other than tab,
// line and page ends.
std::optional<QString> readOutsideText(QByteArrayView bytes);
