// The collection list panel on a large list: 10 000 entries in 100 groups. Building the panel
// (reading SpisS.txt and filling group_box, or collection_box without grouping) and refilling
// collection_box when a group is chosen. Run in Release:
//   QT_QPA_PLATFORM=offscreen build-release/bench/list_panel_bench
#include "bench_main.h"

#include "app/main_window.h"
#include "collection_list/collection_list_panel.h"
#include "formats/settings_file.h"
#include "model/collection_list_model.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kEntries = 10000;
constexpr int kGroups = 100;

ScriptedDialogs g_dialogs;

struct Setup {
    QTemporaryDir home;
    SettingsFile settings;
    std::unique_ptr<MainWindow> window;
    QString listPath;

    Setup()
    {
        qputenv("PRAMO_HOME", QFile::encodeName(home.path()));
        texts::loadDefaultTexts();
        setDialogs(&g_dialogs);
        listPath = home.filePath(QStringLiteral("SpisS.txt"));
        QByteArray list;
        for (int i = 0; i < kEntries; ++i) {
            const QByteArray group = "Группа " + QByteArray::number(i % kGroups);
            const QByteArray name = "Сборник " + QByteArray::number(i);
            list += group + "|" + name + "|/home/user/DataA/" + group + "/" + name + "\r\n";
        }
        QFile f(listPath);
        if (f.open(QIODevice::WriteOnly))
            f.write(list);
        // The window gives the workspace and the commands; its own panel stays bare.
        window = std::make_unique<MainWindow>(settings, g_dialogs);
        window->show();
        QApplication::processEvents();
    }

    // A panel as the main window builds it, in the left pane, with its own list.
    std::unique_ptr<CollectionListPanel> panel(bool grouping, CollectionListModel &list)
    {
        settings.yes_group = grouping;
        auto p = std::make_unique<CollectionListPanel>(window->bars().leftPane);
        p->setupBar(window->bars().leftPane, 1, 1, 275, 480, QString());
        p->build(window->document(), window->collectionCommands(), list, window->reports(), settings, g_dialogs);
        return p;
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void BuildPanel(benchmark::State &state)
{
    const bool grouping = state.range(0) != 0;
    Setup &s = setup();
    for (auto _ : state) {
        CollectionListModel list(s.listPath);
        auto p = s.panel(grouping, list);
        benchmark::DoNotOptimize(p->shownCount());
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.SetLabel(grouping ? "group_box of 100 groups" : "collection_box of 10 000 entries");
}
BENCHMARK(BuildPanel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void ChooseGroup(benchmark::State &state)
{
    Setup &s = setup();
    CollectionListModel list(s.listPath);
    auto p = s.panel(true, list);
    auto *groups = p->findChild<QComboBox *>(QStringLiteral("group_box"));
    int i = 0;
    for (auto _ : state) {
        // As the user chooses: the box's entry, then its report.
        const int g = i++ % kGroups;
        groups->setCurrentIndex(g);
        emit groups->activated(g);
        benchmark::DoNotOptimize(p->shownCount());
    }
    state.SetLabel("collection_box refilled with 100 of 10 000 entries");
}
BENCHMARK(ChooseGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunBenchmarks<QApplication>(argc, argv); }
