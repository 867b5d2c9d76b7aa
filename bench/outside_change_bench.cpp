// What the program pays to notice files changed by someone else: the check before a tree save
// against the save itself, the time from an outside write of a shown node's file to the window
// showing it, and the watches and processor time of an idle window over a big collection. Each
// reports the least, the median and the most of its rounds. Run in Release:
// build-release/bench/outside_change_bench.
#include "bench_main.h"
#include "collection_generator.h"

#include "app/main_window.h"
#include "formats/plain_text_file.h"
#include "formats/settings_file.h"
#include "model/document/collection_document.h"
#include "model/document/document_command.h"
#include "model/document/tree_edits.h"
#include "model/tree_node.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/outside_changes.h"
#include "store/workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

// A rename as the tree's edits are made: a step on the document's stack.
class RenameStep : public DocumentCommand {
public:
    RenameStep(TreeNode *node, const QString &caption) : m_node(node), m_caption(caption) {}
    void redo() override { edits().rename(m_node, m_caption); }
    void undo() override {}

private:
    TreeNode *m_node;
    QString m_caption;
};

QString collectionOf(int n, QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("c%1").arg(n));
    benchgen::Options o;
    o.nodes = n;
    benchgen::collection(folder, o);
    return folder;
}

// The least, the median and the most of a benchmark's rounds, as name_min, name_median, name_max.
class Spread {
public:
    void add(double value) { m_values.push_back(value); }
    double median() const
    {
        std::vector<double> v = m_values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void report(benchmark::State &state, const std::string &name) const
    {
        if (m_values.empty())
            return;
        state.counters[name + "_min"] = *std::min_element(m_values.begin(), m_values.end());
        state.counters[name + "_median"] = median();
        state.counters[name + "_max"] = *std::max_element(m_values.begin(), m_values.end());
    }

private:
    std::vector<double> m_values;
};

// A whole tree save through the document (the check, the bytes, the safe write) after an edit,
// and the check alone: the record looked up and the file held to it (the new bytes are held to it
// only where the file changed).
// "retouched": the file's time moved with its bytes the same, so the check reads and hashes the
// file.
void BM_CheckBeforeTreeSave(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool retouched = state.range(1) != 0;
    QTemporaryDir dir;
    CollectionDocument document;
    document.open(collectionOf(n, dir));
    document.readTree();
    const QString path = document.treeFilePath();
    Spread saveMs, checkMs, share;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        document.push(new RenameStep(document.model().section(0), QStringLiteral("Раздел %1").arg(++round)));
        if (retouched) {
            const utimbuf times{0, std::time(nullptr) - 100 - round};
            ::utime(QFile::encodeName(path).constData(), &times);
        }
        const QByteArray bytes = document.model().treeFileBytes();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const std::optional<FileRecord> record = document.fileRecord(path);
        benchmark::DoNotOptimize(record && (record->heldBy(path) || record->describes(bytes)));
        const double check = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const CollectionDocument::TreeSave save = document.saveTree();
        const double whole = double(t.nsecsElapsed()) / 1e6;
        if (!save.ok() || !save.written || !save.conflictCopy.isEmpty())
            state.SkipWithError("the tree was not saved in its file");
        checkMs.add(check);
        saveMs.add(whole);
        share.add(100.0 * check / whole);
    }
    saveMs.report(state, "save_ms");
    checkMs.report(state, "check_ms");
    share.report(state, "share_percent");
}

BENCHMARK(BM_CheckBeforeTreeSave)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"nodes", "retouched"})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

ScriptedDialogs g_dialogs;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray textFile(const QString &text)
{
    return writePlainTextFile(FontSpec{QStringLiteral("Arial")}, {text});
}

qint64 cpuMicroseconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

// The watches the kernel holds for this process, over all its inotify descriptors.
int kernelWatches()
{
    int watches = 0;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fdinfo")).entryList(QDir::Files)) {
        std::ifstream info(("/proc/self/fdinfo/" + fd).toStdString());
        std::string line;
        while (std::getline(info, line))
            watches += line.rfind("inotify wd:", 0) == 0;
    }
    return watches;
}

TreeNode *firstPlainTextNode(const CollectionModel &model)
{
    std::vector<TreeNode *> pending;
    for (int i = model.sectionCount() - 1; i >= 0; --i)
        pending.push_back(model.section(i));
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        if (node->hasData() && node->data()->kind() == DataKind::PlainText && !node->data()->fileName().isEmpty())
            return node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
    return nullptr;
}

// A window over a collection of n nodes (one node and its section for n = 1) showing a plain-text
// node whose file holds "начало".
struct ShownNode {
    explicit ShownNode(int n)
    {
        folder = dir.filePath(QStringLiteral("c"));
        if (n > 1) {
            benchgen::Options o;
            o.nodes = n;
            benchgen::collection(folder, o);
        } else {
            QDir().mkpath(folder + QStringLiteral("/Res"));
            writeBytes(folder + QStringLiteral("/SpisTree.txt"), "R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\n");
        }
        // Only the shown node's file is needed; the others would be read when selected.
        CollectionDocument probe;
        probe.open(folder);
        probe.readTree();
        if (TreeNode *node = firstPlainTextNode(probe.model()))
            data = probe.dataFilePath(node);
        writeBytes(data, textFile(QStringLiteral("начало")));

        window.show();
        g_dialogs.answer(folder);
        window.collectionCommands().openCollectionCommand();
        Workspace &workspace = window.workspace();
        if (TreeNode *node = firstPlainTextNode(workspace.model()))
            workspace.tree()->selectNode(node);
        QApplication::processEvents();
    }
    ~ShownNode() { window.close(); } // no edit waits: nothing asks

    QPlainTextEdit *viewer() { return window.workspace().plainViewer(); }

    QTemporaryDir dir;
    QString folder;
    QString data;
    SettingsFile settings;
    MainWindow window{settings, g_dialogs};
};

// Another program rewrites the shown node's file (as an editor does, in place) and the time runs
// until the viewer shows the new text.
void BM_OutsideWriteUntilShown(benchmark::State &state)
{
    ShownNode shown(int(state.range(0)));
    if (!shown.viewer() || shown.viewer()->toPlainText() != QStringLiteral("начало")) {
        state.SkipWithError("the node is not shown");
        return;
    }
    Spread ms;
    int round = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("снаружи %1").arg(++round);
        QElapsedTimer t;
        t.start();
        writeBytes(shown.data, textFile(text));
        while (!(shown.viewer() && shown.viewer()->toPlainText() == text) && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        const qint64 ns = t.nsecsElapsed();
        state.SetIterationTime(double(ns) / 1e9);
        ms.add(double(ns) / 1e6);
        if (t.elapsed() >= 5000) {
            state.SkipWithError("the new text never came");
            return;
        }
    }
    ms.report(state, "shown_ms");
}

BENCHMARK(BM_OutsideWriteUntilShown)
    ->Arg(1)
    ->Arg(100000)
    ->ArgName("nodes")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The processor time of each of seconds idle seconds of the event loop.
Spread idleSeconds(int seconds)
{
    Spread cpuMs;
    for (int second = 0; second < seconds; ++second) {
        const qint64 before = cpuMicroseconds();
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
        cpuMs.add(double(cpuMicroseconds() - before) / 1000.0);
    }
    return cpuMs;
}

// A window over a big collection, a node shown, left alone: the folders it watches, the watches
// the kernel holds for it, and the processor time of each idle second, beside that of the bare
// event loop before the window (the loop's own wake-up to end each second is in both).
void BM_IdleWhileWatching(benchmark::State &state)
{
    idleSeconds(3).report(state, "bare_loop_cpu_ms_per_s");
    ShownNode shown(int(state.range(0)));
    // What the open started (the first look, a note) is over before the idle seconds count.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    for (auto _ : state)
        idleSeconds(5).report(state, "idle_cpu_ms_per_s");
    state.counters["watched_folders"] = double(shown.window.outsideChanges().watchedFolders().size());
    state.counters["kernel_watches"] = double(kernelWatches());
}

BENCHMARK(BM_IdleWhileWatching)->Arg(100000)->ArgName("nodes")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    return RunBenchmarks<QApplication>(argc, argv);
}
