#pragma once

#include <QString>

// The message for an input/output error code; codes outside the table share one text.
QString fileErrorText(int code);
