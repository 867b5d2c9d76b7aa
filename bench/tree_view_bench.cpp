// A QTreeView over the collection model: from setModel to the first paint, with the view settings
// that matter. Run with QT_QPA_PLATFORM=offscreen, in Release.
#include "bench_main.h"
#include "collection_generator.h"

#include "model/editable_collection_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Generates the tree for n nodes on the first call and returns the cached bytes after that, so the
// benchmarks that ask for 100000 nodes share one input and generate it once.
QByteArray treeBytes(int n)
{
    static std::map<int, QByteArray> cache;
    auto it = cache.find(n);
    if (it == cache.end()) {
        benchgen::Options o;
        o.nodes = n;
        it = cache.emplace(n, benchgen::treeFile(o)).first;
    }
    return it->second;
}

// Makes one flat 16x16 icon for each of the NodeIconCount kinds, 60 degrees of hue apart: i = 2
// gives hue 120. QPixmap needs the GUI application, so this is called from the benchmark bodies
// and not from a static initialiser.
QList<QIcon> icons()
{
    QList<QIcon> list;
    for (int i = 0; i < NodeIconCount; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(i * 60, 200, 200));
        list << QIcon(pixmap);
    }
    return list;
}

// Installed as an event filter on a view's viewport. The flag stays set until a benchmark clears
// it.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        // Returning false passes the event on, so the viewport still does its painting.
        return false;
    }
};

// Returns at once if the flag is already set. The bound is 1000 passes of the event loop, not a
// time, and running out of passes isn't reported: the caller has to look at watch.painted.
void waitForPaint(PaintWatch &watch)
{
    for (int i = 0; i < 1000 && !watch.painted; ++i)
        QCoreApplication::processEvents();
}

// The values travel as the second benchmark argument and are cast back from state.range(1), so
// their order shows in the results and matters to expands().
enum Setting {
    Defaults,
    UniformRows,
    UniformRowsResizeToContents,
    UniformRowsExpandAll,
    ExpandAll,
    UniformRowsResizeToContentsExpandAll,
    ExpandAllPerPixel,
    UniformRowsExpandAllPerPixel
};

bool expands(Setting s)
{
    // Relies on the enum order: 2 (UniformRowsResizeToContents) is false, 3 (UniformRowsExpandAll)
    // and up are true. A setting that doesn't expand has to go before UniformRowsExpandAll.
    return s >= UniformRowsExpandAll;
}

void setUp(QTreeView &view, Setting s)
{
    view.setHeaderHidden(true);
    view.setUniformRowHeights(s != Defaults && s != ExpandAll && s != ExpandAllPerPixel);
    if (s == ExpandAllPerPixel || s == UniformRowsExpandAllPerPixel)
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (s == UniformRowsResizeToContents || s == UniformRowsResizeToContentsExpandAll)
        view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Time from setModel to the first paint of the viewport; the model is already loaded.
void BM_ShowTree(benchmark::State &state)
{
    const int n = int(state.range(0));
    const auto setting = Setting(state.range(1));
    EditableCollectionModel model;
    model.setNodeIcons(icons());
    model.load(treeBytes(n));
    for (auto _ : state) {
        // A new view for each iteration, so no layout is left over from the last one. Building and
        // destroying it falls outside the manual timer.
        QTreeView view;
        setUp(view, setting);
        view.resize(300, 900);
        PaintWatch watch;
        view.viewport()->installEventFilter(&watch);
        QElapsedTimer timer;
        timer.start();
        view.setModel(&model);
        if (expands(setting))
            view.expandAll();
        view.show();
        waitForPaint(watch);
        // Manual time is given in seconds, hence the division of nanoseconds by 1e9.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Without this check, a wait that ran out of passes would pass for a paint time.
        if (!watch.painted)
            state.SkipWithError("the view was never painted");
    }
}

// Opening another collection into a view that is already shown: read, reset and repaint.
void BM_ReloadShownTree(benchmark::State &state)
{
    const int n = int(state.range(0));
    const auto setting = Setting(state.range(1));
    const QByteArray bytes = treeBytes(n);
    EditableCollectionModel model;
    model.setNodeIcons(icons());
    model.load(bytes);
    QTreeView view;
    setUp(view, setting);
    view.resize(300, 900);
    view.setModel(&model);
    view.show();
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    // The first paint is over before the loop starts, so its cost stays out of the reload times.
    waitForPaint(watch);
    for (auto _ : state) {
        // A flag left from the previous paint would end the wait before the new one.
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        model.load(bytes);
        // A model reset makes QTreeView forget its expanded rows, so they are expanded again as
        // part of the timed work.
        if (expands(setting))
            view.expandAll();
        view.viewport()->update();
        waitForPaint(watch);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// Scrolling to the last row of the fully expanded tree, with and without uniform row heights.
void BM_ScrollToEnd(benchmark::State &state)
{
    const auto setting = Setting(state.range(1));
    EditableCollectionModel model;
    model.setNodeIcons(icons());
    model.load(treeBytes(int(state.range(0))));
    for (auto _ : state) {
        QTreeView view;
        setUp(view, setting);
        view.resize(300, 900);
        view.setModel(&model);
        // Expands whatever the setting says, so here the setting decides only row heights, header
        // sizing and scroll mode.
        view.expandAll();
        view.show();
        PaintWatch watch;
        view.viewport()->installEventFilter(&watch);
        waitForPaint(watch);
        // Cleared after the first paint, so the wait below ends on the repaint that the scroll
        // causes.
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        view.scrollToBottom();
        waitForPaint(watch);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// One tree edit (a move) in a shown tree, until repainted.
void BM_EditShownTree(benchmark::State &state)
{
    const auto setting = Setting(state.range(1));
    EditableCollectionModel model;
    model.setNodeIcons(icons());
    model.load(treeBytes(int(state.range(0))));
    QTreeView view;
    setUp(view, setting);
    view.resize(300, 900);
    view.setModel(&model);
    if (expands(setting))
        view.expandAll();
    view.show();
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    waitForPaint(watch);
    // Needs a first section with at least one child. The same node is moved in all iterations.
    TreeNode *node = model.section(0)->child(0);
    for (auto _ : state) {
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        // When the node can't go down, it goes up instead, so the iteration still has a change to
        // repaint. With no repaint, the wait would use up its 1000 passes.
        if (!model.moveDown(node))
            model.moveUp(node);
        waitForPaint(watch);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void expandedSettings(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"nodes", "setting"});
    for (int s : {UniformRows, UniformRowsExpandAll, ExpandAll, ExpandAllPerPixel, UniformRowsExpandAllPerPixel})
        b->Args({100000, s});
    // The benchmark bodies report through SetIterationTime, which counts only with UseManualTime.
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

void settings(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"nodes", "setting"});
    for (int s : {Defaults, UniformRows, UniformRowsResizeToContents, UniformRowsExpandAll, ExpandAll,
                  UniformRowsResizeToContentsExpandAll})
        b->Args({100000, s});
    // A tenth of the nodes with the same setting as one of the runs above, to show how the time
    // grows with the size of the tree.
    b->Args({10000, UniformRows});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ShowTree)->Apply(settings);
BENCHMARK(BM_ReloadShownTree)->Apply(settings);
BENCHMARK(BM_ScrollToEnd)->Apply(expandedSettings);
BENCHMARK(BM_EditShownTree)->Apply(expandedSettings);

} // namespace

// setting: 0 defaults, 1 uniformRowHeights, 2 uniformRowHeights + ResizeToContents header,
// 3 uniformRowHeights + expandAll, 4 expandAll, 5 uniformRowHeights + ResizeToContents + expandAll,
// 6 expandAll + ScrollPerPixel, 7 uniformRowHeights + expandAll + ScrollPerPixel.
int main(int argc, char **argv) { return RunBenchmarks<QApplication>(argc, argv); }
