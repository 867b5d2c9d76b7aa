#include "platform/dialogs.h"

#include "platform/scripted_dialogs.h"

namespace {
Dialogs *current = nullptr;
}

Dialogs &dialogs()
{
    // Without an installed set (a test that forgot one) nothing may block on a real box.
    static ScriptedDialogs fallback;
    return current ? *current : fallback;
}

void setDialogs(Dialogs *d) { current = d; }
