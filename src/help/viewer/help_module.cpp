// The help window as a module of its own, so that the program loads Qt PDF, and the network
// library it brings, only when a help document has no other viewer.
#include "help/viewer/help_window.h"

extern "C" QWidget *pramoOpenHelpWindow1(const QString &path, QWidget *owner, QString *error)
{
    return HelpWindow::open(path, owner, error);
}
