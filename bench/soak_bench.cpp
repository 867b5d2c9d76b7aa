// A soak run, not a benchmark of speed: for a given time (30 minutes unless told) it opens,
// edits, saves and switches nodes of a generated collection of 100 000 nodes through the
// workspace, and prints the resident memory every minute. A leak shows as growth after the
// first minute, when every viewer of the working set has been made. Run in Release:
//   QT_QPA_PLATFORM=offscreen build-release/bench/soak_bench [MINUTES] [NODES]
#include "bench_main.h"
#include "collection_generator.h"

#include "app/main_window.h"
#include "formats/plain_text_file.h"
#include "model/collection_model.h"
#include "model/settings_store.h"
#include "model/tree_node.h"
#include "platform/safe_file.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/document_reports.h"
#include "store/node_data_store.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

// Every plain-text node of the collection gets a small data file, so that it opens with text.
void writePlainTextFiles(const QString &folder)
{
    QByteArray tree;
    readFileWhole(folder + QStringLiteral("/SpisTree.txt"), &tree);
    const QStringList lines{QStringLiteral("Первая строка заметки"), QStringLiteral("Вторая строка, подлиннее")};
    const QByteArray bytes = writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0}, lines);
    for (const QByteArray &line : tree.split('\n')) {
        const qsizetype at = line.indexOf("|MS@MS");
        if (at >= 0)
            writeFileWhole(folder + QStringLiteral("/Res/") + QString::fromLatin1(line.mid(at + 4).trimmed()), bytes);
    }
}

// The plain-text nodes with a data file, in tree order, without recursion.
std::vector<TreeNode *> plainTextNodes(const CollectionModel &model)
{
    std::vector<TreeNode *> found;
    std::vector<TreeNode *> pending;
    for (int i = model.sectionCount() - 1; i >= 0; --i)
        pending.push_back(model.section(i));
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        if (node->hasData() && node->data()->kind() == DataKind::PlainText && !node->data()->fileName().isEmpty())
            found.push_back(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    QApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int nodes = argc > 2 ? std::max(100, std::atoi(argv[2])) : 100000;

    QTemporaryDir dir;
    benchgen::Options options;
    options.nodes = nodes;
    const QString folder = dir.filePath(QStringLiteral("c"));
    benchgen::collection(folder, options);
    writePlainTextFiles(folder);

    ScriptedDialogs dialogs;
    SettingsFile settings;
    MainWindow window(settings, dialogs);
    window.show();
    QApplication::processEvents();
    Workspace &ws = window.workspace();
    std::printf("soak: %d nodes, %d minutes, rss at start %.1f MB\n", nodes, minutes, double(rssKb()) / 1024);

    QRandomGenerator random(20261221);
    QElapsedTimer clock;
    clock.start();
    std::vector<double> perMinute;
    qint64 steps = 0;
    qint64 nextMinute = 60000;
    qint64 nextOpen = 0;
    std::vector<TreeNode *> workingSet;
    while (clock.elapsed() < qint64(minutes) * 60000) {
        // Every five minutes the collection opens again: everything saved, every viewer dropped.
        if (clock.elapsed() >= nextOpen) {
            window.collectionCommands().openCollection(folder);
            const std::vector<TreeNode *> all = plainTextNodes(ws.model());
            workingSet.clear();
            for (size_t i = 0; i < all.size() && workingSet.size() < 200; i += std::max<size_t>(1, all.size() / 200))
                workingSet.push_back(all[i]);
            nextOpen += 5 * 60000;
        }
        // Switch to a node (which saves the one left), edit it, and now and then save the tree
        // with a section that comes and goes.
        TreeNode *node = workingSet[size_t(random.bounded(int(workingSet.size())))];
        ws.tree()->selectNode(node);
        QApplication::processEvents();
        if (QPlainTextEdit *viewer = ws.plainViewer(); viewer && viewer->isVisible()) {
            viewer->setPlainText(QStringLiteral("Первая строка заметки\nправка %1").arg(steps));
            ws.markDataChanged(viewer);
        }
        if (steps % 50 == 0) {
            TreeNode *section = window.treeUndo().addSection();
            window.reports().writeTreeFile();
            window.treeUndo().deleteNode(section);
            window.reports().writeTreeFile();
        }
        dialogs.clear();
        // Without a running event loop, what was given to deleteLater() (the viewers of a
        // collection opened again) goes only here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++steps;
        if (clock.elapsed() >= nextMinute) {
            // Resident memory as it is, and after the allocator has given back what it keeps free:
            // growth in both is a leak, growth in the first only is the allocator's reserve.
            const double raw = double(rssKb()) / 1024;
            malloc_trim(0);
            perMinute.push_back(double(rssKb()) / 1024);
            std::printf("minute %2zu: rss %.1f MB, after trim %.1f MB, %lld steps\n", perMinute.size(), raw,
                        perMinute.back(), steps);
            std::fflush(stdout);
            nextMinute += 60000;
        }
    }
    window.nodeData().savePendingChanges();
    if (perMinute.size() >= 2) {
        const double first = perMinute.front();
        const double last = perMinute.back();
        const double most = *std::max_element(perMinute.begin() + 1, perMinute.end());
        std::printf("after trim, after the first minute: %.1f MB; last %.1f MB (%+.1f %%); highest %.1f MB (%+.1f %%)\n", first, last,
                    100 * (last - first) / first, most, 100 * (most - first) / first);
    }
    return 0;
}
