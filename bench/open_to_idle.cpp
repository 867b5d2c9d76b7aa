// Starts as pramo starts, opens the collection in FOLDER as opening it from the list does, and
// says "idle" on its standard output the moment the window is idle with the tree painted, then
// ends: from the start of the process to that line, timed from outside (bench/tree.sh), is what
// a user waits for from the start to a tree to work in.
// With EXAMPLE it starts as a first start does, FOLDER taking the place of the example notebook:
// copied into the data folder, listed, and opened with its tree in view and its first note shown.
// Usage: open_to_idle FOLDER [EXAMPLE]   (stderr: ms to the window, the open, to idle)
#include "app/example_notebook.h"
#include "bench_window.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/workspace.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// Ends the process at the first turn of the event loop with nothing left to do after the
// tree's first paint; the teardown of a million nodes is nothing the user waits for.
class IdleWatch : public QObject {
public:
    explicit IdleWatch(QElapsedTimer &clock) : m_clock(clock) {}
    qint64 shownMs = 0, openStartMs = 0, openedMs = 0;

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // A zero timer runs once the events already queued are handled.
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "window %lld ms, open from %lld to %lld ms, idle %lld ms\n", (long long)shownMs,
                             (long long)openStartMs, (long long)openedMs, (long long)m_clock.elapsed());
                std::fflush(stderr);
                std::printf("idle\n");
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    QElapsedTimer &m_clock;
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_to_idle FOLDER [EXAMPLE]\n");
        return 2;
    }
    const bool example = argc > 2;
    BenchWindow program(argc, argv);
    if (!program.start())
        return 3;
    MainWindow &window = program.window();
    IdleWatch watch(clock);
    watch.shownMs = clock.elapsed();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &window, [&] {
        watch.openStartMs = clock.elapsed();
        if (example) {
            window.exampleNotebook().setSourceFolder(folder);
            if (window.exampleNotebook().openOnFirstStart().isEmpty())
                _exit(4);
        } else if (!window.collectionCommands().openCollection(folder)) {
            _exit(4);
        }
        CollectionTree *tree = window.workspace().tree();
        if (!tree)
            _exit(4);
        watch.openedMs = clock.elapsed();
        tree->viewport()->installEventFilter(&watch);
    });
    return program.app().exec();
}
