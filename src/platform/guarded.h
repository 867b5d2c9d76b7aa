#pragma once

#include <QString>
#include <functional>

// Runs one command; an exception ends that command and is shown with its message, and the
// program goes on. The general error handler of the application object uses the same path.
bool runGuarded(const std::function<void()> &command);
QString errorMessageOf(std::exception_ptr error);
