#pragma once

#include <QString>

// The message for an input/output error code; codes outside the table share one text. A code
// that carries the system's cause says it after the table's text.
QString fileErrorText(int code);
// The cause the system gives by its error number, in the interface's language: the C library's
// own words may be in another language, or say what means nothing to the user.
QString systemErrorText(int err);
