#pragma once

class QString;

// The information box, with its one "Yes" button, for an input/output error code and the file
// it happened on.
void ShowFileError(int code, const QString &path);
