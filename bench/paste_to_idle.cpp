// Pastes what the clipboard holds into the plain-text node of the collection in FOLDER (its
// first subsection), as the program's paste command does, and prints "paste_us longest_block_us":
// from the paste to the text all in with the window idle again, and the longest time the event
// loop did not turn meanwhile. The clipboard's owner is another program (bench/paste.sh).
// Usage: paste_to_idle FOLDER
#include "bench_window.h"
#include "model/collection_model.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/plain_text_fill.h"
#include "store/workspace.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: paste_to_idle FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    BenchWindow program(argc, argv);
    if (!program.start())
        return 3;
    MainWindow &window = program.window();

    QElapsedTimer clock;
    qint64 pasteAt = -1, lastTurn = 0, longest = 0;
    QPlainTextEdit *viewer = nullptr;
    // A zero timer runs at every turn of the event loop: the time between two runs is a block.
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        longest = std::max(longest, now - lastTurn);
        lastTurn = now;
        // Something in and the viewer editable again: the paste is over.
        if (viewer && !PlainTextFill::isFilling(viewer) && viewer->document()->characterCount() > 1) {
            std::printf("%lld %lld\n", (long long)(now - pasteAt), (long long)longest);
            std::fflush(stdout);
            _exit(0);
        }
    });
    QTimer::singleShot(0, &window, [&] {
        if (!window.collectionCommands().openCollection(folder) || !window.workspace().tree())
            _exit(4);
        const CollectionModel &model = window.workspace().model();
        window.workspace().tree()->selectNode(model.section(0)->child(0));
        auto *shown = qobject_cast<QPlainTextEdit *>(window.workspace().shownViewer());
        if (!shown)
            _exit(5);
        shown->setFocus();
        // The window settles before the paste.
        QTimer::singleShot(300, &window, [&, shown] {
            clock.start();
            lastTurn = 0;
            turns.start();
            QTimer::singleShot(0, &window, [&, shown] {
                pasteAt = clock.nsecsElapsed() / 1000;
                viewer = shown;
                shown->paste();
            });
        });
    });
    QTimer::singleShot(30000, [] { _exit(6); });
    return program.app().exec();
}
