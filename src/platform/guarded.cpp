/*
 * Turns an exception that leaves a command into a message box and a false result, rethrowing the
 * captured exception to find out whether it carries a text.
 */
#include "platform/guarded.h"

#include "platform/dialogs.h"

#include <exception>

QString errorMessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool runGuarded(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        dialogs().message(errorMessageOf(std::current_exception()));
        return false;
    }
}
