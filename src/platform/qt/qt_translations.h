#pragma once

// Installs Qt's own Russian texts (qtbase_ru from the Qt translations folder), so that the
// standard dialogs' buttons and labels speak the interface's language. False when the file is
// not there; the dialogs then keep Qt's English.
bool installQtTranslations();
