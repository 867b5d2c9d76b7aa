// Spelling on screen: selecting a 10 MB plain-text node with spelling on beside off (until the
// first screenful, and until the whole text is in), and a key typed into a shown text, plain and
// formatted, each key timed to the end of its marks and its paint. Every word of the formatted
// note is misspelt, so that every word on screen is marked. Counters give min/median/max in ms.
// Run in Release:
//   QT_QPA_PLATFORM=offscreen build-release/bench/spell_bench
#include "bench_main.h"
#include "rtf_note_generator.h"

#include "app/main_window.h"
#include "plain_text_note.h"
#include "formats/settings_file.h"
#include "model/collection_model.h"
#include "model/spelling.h"
#include "platform/safe_file.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/plain_text_fill.h"
#include "store/workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

ScriptedDialogs g_dialogs;

// A collection with a 10 MB plain-text node (one misspelt word a line) and a 1 MB formatted one.
struct Notes {
    QTemporaryDir dir;
    QString folder;
    QString plainFile;
    Notes()
    {
        folder = dir.filePath(QStringLiteral("spell"));
        QDir().mkpath(folder + QStringLiteral("/Res"));
        writeFileWhole(folder + QStringLiteral("/SpisTree.txt"),
                       "R|0|Большое|0|\r\nP|1|Текст|2|MS@MSbig1\r\nP|1|Формат|3|MR@MRbig2\r\n");
        plainFile = folder + QStringLiteral("/Res/MSbig1");
        writeFileWhole(plainFile, benchgen::plainTextNote(
                                      QStringLiteral("Строка обычного текста заметки, в катороой есть и цифры 12345. "),
                                      10 * 1024 * 1024));
        writeFileWhole(folder + QStringLiteral("/Res/MRbig2"), benchgen::RtfNoteGenerator().note(1024 * 1024));
    }
};

Notes &notes()
{
    static Notes n;
    return n;
}

struct Window {
    SettingsFile settings;
    std::unique_ptr<MainWindow> form;
    explicit Window(bool spelling)
    {
        settings.yes_spell = spelling;
        form = std::make_unique<MainWindow>(settings, g_dialogs);
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        g_dialogs.answer(notes().folder);
        form->collectionCommands().openCollectionCommand();
        form->workspace().tree()->repaint();
        // The dictionaries load once a run, off the event loop: not what selecting a node costs.
        form->spelling().waitUntilLoaded();
        QApplication::processEvents();
    }
    Workspace &workspace() { return form->workspace(); }
    void select(int row)
    {
        CollectionModel &m = workspace().model();
        workspace().tree()->selectNode(m.nodeFromIndex(m.index(row, 0, m.index(0, 0))));
    }
};

void putStats(benchmark::State &state, std::vector<double> ms, const char *name)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const std::string n(name);
    state.counters[n + "_min_ms"] = ms.front();
    state.counters[n + "_median_ms"] = ms[ms.size() / 2];
    state.counters[n + "_max_ms"] = ms.back();
}

// Until the first screenful is shown (arg 0: spelling off, 1: on).
void BM_SelectPlainText10MB(benchmark::State &state)
{
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        Window w(state.range(0));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        w.select(0);
        QApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        w.form.reset();
        state.ResumeTiming();
    }
    putStats(state, times, "select");
    state.SetBytesProcessed(state.iterations() * QFileInfo(notes().plainFile).size());
}
BENCHMARK(BM_SelectPlainText10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// Until the whole text is in the viewer, with the longest turn of the event loop.
void BM_SelectPlainText10MBWhole(benchmark::State &state)
{
    std::vector<double> times, longest;
    for (auto _ : state) {
        state.PauseTiming();
        Window w(state.range(0));
        state.ResumeTiming();
        QElapsedTimer whole, step;
        whole.start();
        step.start();
        w.select(0);
        QApplication::processEvents();
        double held = step.nsecsElapsed() / 1e6;
        QWidget *viewer = w.workspace().shownViewerOf(w.workspace().selectedNode());
        while (PlainTextFill::isFilling(viewer)) {
            step.restart();
            QApplication::processEvents();
            held = std::max(held, step.nsecsElapsed() / 1e6);
        }
        // And the turn after the last piece, which marks the screen.
        step.restart();
        QApplication::processEvents();
        held = std::max(held, step.nsecsElapsed() / 1e6);
        times.push_back(whole.nsecsElapsed() / 1e6);
        longest.push_back(held);
        state.PauseTiming();
        w.form.reset();
        state.ResumeTiming();
    }
    putStats(state, times, "whole");
    putStats(state, longest, "longest_step");
}
BENCHMARK(BM_SelectPlainText10MBWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void sendKey(QWidget *viewer, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(viewer, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(viewer, &release);
}

// A key typed in the middle of the screen, to the end of the turn of the event loop that marks
// and paints it (row 0: the 10 MB plain text, row 1: the formatted note; arg 2 spelling on).
void BM_TypeKey(benchmark::State &state)
{
    Window w(state.range(1));
    w.select(int(state.range(0)));
    QWidget *viewer = w.workspace().shownViewerOf(w.workspace().selectedNode());
    while (PlainTextFill::isFilling(viewer))
        QApplication::processEvents();
    auto *area = static_cast<QAbstractScrollArea *>(viewer);
    const QPoint middle = area->viewport()->rect().center();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        plain->setTextCursor(plain->cursorForPosition(middle));
    else
        static_cast<QTextEdit *>(viewer)->setTextCursor(static_cast<QTextEdit *>(viewer)->cursorForPosition(middle));
    viewer->setFocus();
    QApplication::processEvents();
    std::vector<double> times;
    int typed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A word and a space, then back over them: the text stays as long.
        if (typed < 4)
            sendKey(viewer, Qt::Key_A, QString(QChar(0x0430 + typed)));
        else if (typed == 4)
            sendKey(viewer, Qt::Key_Space, QStringLiteral(" "));
        else
            sendKey(viewer, Qt::Key_Backspace, QString());
        typed = (typed + 1) % 10;
        QApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    putStats(state, times, "key");
}
BENCHMARK(BM_TypeKey)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    return RunBenchmarks<QApplication>(argc, argv);
}
