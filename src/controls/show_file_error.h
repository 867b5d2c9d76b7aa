#pragma once

// The information box, with its one "Yes" button, for an input/output error code.
void ShowFileError(int code);
