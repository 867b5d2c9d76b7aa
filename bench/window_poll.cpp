// Starts a program and reports how long it takes until a viewable top-level window with the
// given title exists, polling the X server every millisecond (10 ms polls hid
// differences of a few milliseconds); then its resident memory once idle.
// Usage: window_poll TITLE IDLE_MS PROGRAM [ARGS...]   (prints "startup_ms rss_kb")
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Launches a program, then repeatedly searches the X window tree until a viewable window has
// exactly the wanted title. The clock starts before the fork, so process creation and loading
// count towards startup. After the search and an idle pause, resident memory is read from /proc
// while the process still exists, and only then is it terminated and reaped. A startup of -1 means
// the window was not found.
std::string windowName(Display *d, Window w)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    std::string name;
    // The length is in 32-bit units, so up to 4096 bytes of title are read. A missing property or
    // one of another type yields an empty name.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success && data) {
        name.assign(reinterpret_cast<char *>(data), items);
        XFree(data);
    }
    return name;
}

// Depth-first search that tests a window before its children. The root is depth 0 and windows down
// to depth 3 are tested, which reaches clients that a window manager has placed inside frames.
bool findViewable(Display *d, Window w, const std::string &title, int depth)
{
    XWindowAttributes attrs;
    if (XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable && windowName(d, w) == title)
        return true;
    if (depth > 2)
        return false;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i)
        found = findViewable(d, children[i], title, depth + 1);
    if (children)
        XFree(children);
    return found;
}

// Returns -1 when the status file cannot be opened or has no VmRSS line. The number parser skips
// the leading blanks and stops before the unit.
long rssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_poll TITLE IDLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    const int idleMs = std::atoi(argv[2]);
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "window_poll: no display\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // execv does not search PATH, so PROGRAM must be a path. The passed arguments start with
        // the program itself and end with argv's own null terminator.
        execv(argv[3], argv + 3);
        // Reached only if execv failed; _exit keeps the child from running the parent's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    long ms = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        XSync(d, False);
        if (findViewable(d, DefaultRootWindow(d), title, 0)) {
            ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        // With WNOHANG this returns 0 while the child runs, so an early exit ends the polling
        // without waiting out the 20 seconds.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long rss = rssKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    std::printf("%ld %ld\n", ms, rss);
    return ms < 0 ? 1 : 0;
}
