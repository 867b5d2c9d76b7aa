// The search window over 10 000 data files in 20 collections (plain and formatted text mixed,
// about 50 MB of Russian text, the word searched for in a few hundred files):
//   BM_SearchToLastRow   START until the search ended and its last row is on screen; the
//                        counter max_block_ms is the longest time the window's event loop was
//                        kept from running (target <= 50 ms), max_block_cpu_ms the same in the
//                        window thread's processor time, start_cpu_ms what START itself took;
//   BM_BreakToEnd        BREAK pressed in the middle of the walk until the search ended
//                        (target <= 100 ms).
// The files are made once per run in a temporary folder.

#include "bench_main.h"

#include "app/command_handler.h"
#include "app/main_window.h"
#include "controls/image_button.h"
#include "formats/fontspec.h"
#include "formats/plain_text_file.h"
#include "formats/settings_file.h"
#include "model/rtf_text_document.h"
#include "platform/scripted_dialogs.h"
#include "search/search_worker.h"
#include "search_window/search_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <array>
#include <memory>
#include <ctime>
#include <random>

namespace {

constexpr int kCollections = 20;
constexpr int kFilesPerCollection = 500;
constexpr int kHitEvery = 31; // about 320 files hold the word
const QString kWord = QStringLiteral("квазарный");

QStringList textLines(std::mt19937 &rng, bool withHit)
{
    static const std::array words{"сегодня", "купить", "молоко", "хлеб", "встреча", "в", "на", "и", "с",
                                  "договор", "подписать", "позвонить", "маме", "отчёт", "квартал",
                                  "проверить", "счёт", "оплата", "дача", "поливать", "огурцы",
                                  "рецепт", "пирога", "яблоки", "мука", "сахар", "письмо", "ответить",
                                  "Ивану", "Петровичу", "завтра", "вечером", "обязательно", "важно"};
    QStringList lines;
    // 12 lines of 10 to 20 words: about 2.5 KB as plain text, far more as RTF escapes.
    const int hitLine = withHit ? int(rng() % 12) : -1;
    for (int l = 0; l < 12; ++l) {
        QString line;
        const int n = 10 + int(rng() % 11);
        for (int w = 0; w < n; ++w) {
            if (w)
                line += QLatin1Char(' ');
            line += QString::fromUtf8(words[rng() % words.size()]);
        }
        if (l == hitLine)
            line += QLatin1Char(' ') + kWord;
        lines << line;
    }
    return lines;
}

qint64 &corpusBytes()
{
    static qint64 bytes = 0;
    return bytes;
}

// The group folder of the collections; made once.
QString corpus(const QString &root)
{
    const QString group = QDir(root).filePath(QStringLiteral("group"));
    if (QDir(group).exists())
        return group;
    std::mt19937 rng(7);
    FontSpec font;
    font.face = QStringLiteral("Arial");
    font.size = 10;
    int n = 0;
    for (int c = 0; c < kCollections; ++c) {
        const QString folder = QDir(group).filePath(QStringLiteral("Сборник %1").arg(c + 1, 2, 10, QLatin1Char('0')));
        QDir().mkpath(folder + QStringLiteral("/Res"));
        QByteArray tree = "R|0|Раздел|0|\r\n";
        for (int f = 0; f < kFilesPerCollection; ++f, ++n) {
            const bool rich = n % 3 == 0;
            const QString name = QStringLiteral("%1%2").arg(rich ? "MR" : "MS").arg(n, 5, 10, QLatin1Char('0'));
            const QStringList lines = textLines(rng, n % kHitEvery == 0);
            QByteArray bytes;
            if (rich) {
                QTextDocument doc;
                doc.setPlainText(lines.join(QLatin1Char('\n')));
                bytes = documentToRtf(&doc);
            } else {
                bytes = writePlainTextFile(font, lines);
            }
            QFile file(folder + QStringLiteral("/Res/") + name);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(file.fileName()));
            file.write(bytes);
            corpusBytes() += bytes.size();
            tree += QStringLiteral("P|1|Заметка %1|2|%2@%3\r\n").arg(n).arg(name.left(2), name).toUtf8();
        }
        QFile treeFile(folder + QStringLiteral("/SpisTree.txt"));
        if (!treeFile.open(QIODevice::WriteOnly))
            qFatal("cannot write the tree file");
        treeFile.write(tree);
    }
    return group;
}

// A main window without the collection list, its search window over the group folder.
struct Bench {
    Bench()
    {
        settings.path_data = process.home.filePath(QStringLiteral("DataA"));
        window = std::make_unique<MainWindow>(settings, dialogs);
        window->show();
        window->commandHandler().openSearchWindow();
        search = window->commandHandler().searchWindow();
        dialogs.answer(corpus(process.home.path()));
        search->chooseGroupFolder();
        search->searchField()->setText(kWord);
    }
    BenchProcess process;
    SettingsFile settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    SearchWindow *search = nullptr;
};

// Made at the first benchmark, gone before the application object.
std::unique_ptr<Bench> &benchHolder()
{
    static std::unique_ptr<Bench> b;
    return b;
}

Bench &bench()
{
    if (!benchHolder())
        benchHolder() = std::make_unique<Bench>();
    return *benchHolder();
}

// The processor time this thread has used.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The longest stretches between two turns of the event loop: what a user would feel as a frozen
// window, on the clock and in the window thread's own processor time. On a busy machine the
// clock also counts the time the thread waited for a processor.
struct Blocks {
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
};

// Runs the event loop until the search ends.
Blocks runToEnd(SearchWindow *w)
{
    QEventLoop loop;
    QObject::connect(w, &SearchWindow::searchFinished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTurn;
    qint64 cpuAtTurn = threadCpuNs();
    Blocks longest;
    auto turned = [&] {
        longest.wallNs = qMax(longest.wallNs, sinceTurn.nsecsElapsed());
        const qint64 cpu = threadCpuNs();
        longest.cpuNs = qMax(longest.cpuNs, cpu - cpuAtTurn);
        cpuAtTurn = cpu;
        sinceTurn.restart();
    };
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, turned);
    turn.start(0);
    sinceTurn.start();
    loop.exec();
    turned();
    return longest;
}

void BM_SearchToLastRow(benchmark::State &state)
{
    Bench &b = bench();
    double worstBlockMs = 0;
    double worstBlockCpuMs = 0;
    double worstStartCpuMs = 0;
    for (auto _ : state) {
        b.search->clearResults();
        QElapsedTimer timer;
        timer.start();
        // START is pressed from the running loop, so that the time it takes counts as a block.
        QTimer::singleShot(0, b.search, [&] {
            const qint64 cpu = threadCpuNs();
            b.search->startSearch();
            worstStartCpuMs = qMax(worstStartCpuMs, double(threadCpuNs() - cpu) / 1e6);
        });
        const Blocks blocks = runToEnd(b.search);
        // The last row on screen.
        b.search->resultGrid()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        worstBlockMs = qMax(worstBlockMs, double(blocks.wallNs) / 1e6);
        worstBlockCpuMs = qMax(worstBlockCpuMs, double(blocks.cpuNs) / 1e6);
    }
    state.counters["rows"] = b.search->resultGrid()->rowCount();
    state.counters["corpus_mb"] = double(corpusBytes()) / 1e6;
    state.counters["max_block_ms"] = worstBlockMs;
    state.counters["max_block_cpu_ms"] = worstBlockCpuMs;
    state.counters["start_cpu_ms"] = worstStartCpuMs;
}
BENCHMARK(BM_SearchToLastRow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_BreakToEnd(benchmark::State &state)
{
    Bench &b = bench();
    double rows = 0;
    for (auto _ : state) {
        b.search->clearResults();
        SearchWorker &worker = b.search->worker();
        QElapsedTimer timer;
        // BREAK once a tenth of the files is done.
        auto progress = QObject::connect(&worker, &SearchWorker::progressed, [&](qint64 done) {
            if (!timer.isValid() && done >= kCollections * kFilesPerCollection / 10) {
                timer.start();
                b.search->stopSearch();
            }
        });
        QTimer::singleShot(0, b.search, [&] { b.search->startSearch(); });
        runToEnd(b.search);
        QObject::disconnect(progress);
        state.SetIterationTime(timer.isValid() ? double(timer.nsecsElapsed()) / 1e9 : 0);
        rows = b.search->resultGrid()->rowCount();
    }
    state.counters["rows_kept"] = rows;
}
BENCHMARK(BM_BreakToEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window and the files go while the application still exists.
    benchHolder().reset();
    return 0;
}
