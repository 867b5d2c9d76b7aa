#pragma once

#include <functional>

class QObject;

// Every image button of every window reports its release here; the main window installs the
// one command handler at start-up.
using CommandHandlerFn = std::function<void(QObject *sender)>;
void SetCommandHandler(CommandHandlerFn handler);
void DispatchCommand(QObject *sender);
