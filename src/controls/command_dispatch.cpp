/*
 * Keeps one program-wide command handler and passes it each reported sender; a report with no
 * handler set is dropped.
 */
#include "controls/command_dispatch.h"

#include "platform/guarded.h"

namespace {
CommandHandlerFn &handler()
{
    static CommandHandlerFn h;
    return h;
}
} // namespace

void SetCommandHandler(CommandHandlerFn h) { handler() = std::move(h); }

void DispatchCommand(QObject *sender)
{
    if (handler()) {
        // The copy keeps the running function alive if the command installs another handler.
        const CommandHandlerFn h = handler();
        RunGuarded([&] { h(sender); });
    }
}
