/*
 * Turns on the reporting of fatal signals at construction and wraps event delivery so that an
 * escaping exception becomes a message.
 */
#include "platform/qt/pramo_application.h"

#include "platform/dialogs.h"
#include "platform/fatal_signals.h"
#include "platform/guarded.h"

PramoApplication::PramoApplication(int &argc, char **argv) : QApplication(argc, argv) { reportFatalSignals(); }

bool PramoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        dialogs().message(errorMessageOf(std::current_exception()));
        // The event counts as not handled.
        return false;
    }
}
