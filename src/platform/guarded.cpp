#include "platform/guarded.h"

#include "platform/dialogs.h"

#include <exception>

QString ErrorMessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool RunGuarded(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (...) {
        dialogs().message(ErrorMessageOf(std::current_exception()));
        return false;
    }
}
