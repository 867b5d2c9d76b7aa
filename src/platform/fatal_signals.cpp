#include "platform/fatal_signals.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace {

struct Watched {
    int signal;
    const char *name;
};

constexpr Watched kWatched[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},
    {SIGABRT, "SIGABRT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"},
};
constexpr int kCount = int(sizeof(kWatched) / sizeof(kWatched[0]));

struct sigaction g_previous[kCount] {};
// A stack of its own, so that a stack overflow is reported too.
char g_stack[64 * 1024];

void say(const char *text) { [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, std::strlen(text)); }

// Only what is safe in a signal handler: write(2), and backtrace, loaded before any signal.
void onFatalSignal(int signal)
{
    int i = 0;
    while (i < kCount && kWatched[i].signal != signal)
        ++i;
    if (i == kCount)
        return;
    say("pramo: ended by signal ");
    say(kWatched[i].name);
    say("\n");
    if (signal != SIGTERM && signal != SIGHUP && signal != SIGINT) {
        void *frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
    // The signal's own course: the handler that was there before (the sanitizers' report), or
    // the default action with its core file and exit status. It is delivered when this returns.
    ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal);
}

} // namespace

void reportFatalSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void *frame = nullptr;
    backtrace(&frame, 1);
    stack_t current {};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t own {};
        own.ss_sp = g_stack;
        own.ss_size = sizeof g_stack;
        ::sigaltstack(&own, nullptr);
    }
    for (int i = 0; i < kCount; ++i) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(kWatched[i].signal, &action, &g_previous[i]);
    }
    ::signal(SIGPIPE, SIG_IGN);
}
