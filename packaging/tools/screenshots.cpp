// Saves what a new user sees of the main window, over a fresh copy of the example notebook, as PNG
// files in FOLDER: main_window.png (the picture of docs/help/main_window.png), plain.png,
// pictures.png and notice.png. Run by hand, build/packaging/screenshots FOLDER [LANGUAGE.lang]; with
// a language file the windows speak that language over its example (docs/help/main_window_en.png
// is the English main_window.png). Without a display it draws offscreen.
#include "app/example_notebook.h"
#include "app/main_window.h"
#include "controls/notice_window.h"
#include "formats/settings_file.h"
#include "model/collection_model.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/image_pane.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

namespace {

// Lets the window lay out and draw what the last step changed.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(QWidget *widget, const QString &path)
{
    settle();
    return widget->grab().save(path);
}

void select(Workspace &workspace, int section, int node)
{
    const CollectionModel &model = workspace.model();
    workspace.tree()->selectNode(model.nodeFromIndex(model.index(node, 0, model.index(section, 0))));
}

} // namespace

int main(int argc, char **argv)
{
    QTextStream err(stderr);
    // A program folder of its own, so that no real settings or list are read or written.
    QTemporaryDir home;
    if (!home.isValid()) {
        err << "screenshots: no temporary folder\n";
        return 1;
    }
    qputenv("PRAMO_HOME", QFile::encodeName(home.path()));
    // The offscreen screen is 800 x 800 unless told otherwise, smaller than the window's first size.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString screens = home.filePath(QStringLiteral("screens.json"));
        QFile f(screens);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "shots", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
    texts::loadDefaultTexts();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        err << "usage: screenshots FOLDER [LANGUAGE.lang]\n";
        return 2;
    }
    if (args.size() == 3) {
        QFile language(args.at(2));
        if (!language.open(QIODevice::ReadOnly)) {
            err << "screenshots: cannot read " << args.at(2) << '\n';
            return 1;
        }
        texts::applyLanguageFile(language.readAll());
    }
    const QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "screenshots: cannot make " << out.path() << '\n';
        return 1;
    }

    ScriptedDialogs dialogs;
    setDialogs(&dialogs);
    SettingsFile settings;
    settings.path_data = home.filePath(QStringLiteral("DataA"));
    int rc = 0;
    {
        MainWindow window(settings, dialogs);
        window.show();
        window.exampleNotebook().setSourceFolder(QStringLiteral(PRAMO_EXAMPLES "/") + tx(Txt::example_folder));
        Workspace &workspace = window.workspace();
        const auto shot = [&](QWidget *widget, const char *name) {
            const QString path = out.filePath(QString::fromLatin1(name));
            if (!save(widget, path)) {
                err << "screenshots: cannot write " << path << '\n';
                rc = 1;
            }
        };
        if (window.exampleNotebook().openFreshCopy().isEmpty()) {
            err << "screenshots: the example did not open: " << dialogs.messages().join(QLatin1Char(' ')) << '\n';
            setDialogs(nullptr);
            return 1;
        }
        // Opened as on a first start: the whole tree and the first note.
        shot(&window, "plain.png");
        select(workspace, 1, 0);
        shot(&window, "main_window.png");
        select(workspace, 2, 0);
        if (ImagePane *pane = workspace.imagePane(); pane && pane->count() > 0)
            pane->selectPicture(pane->pictureControl(0));
        shot(&window, "pictures.png");
        // A folder that holds no collection is said in the notice window.
        dialogs.answer(home.path());
        window.collectionCommands().openCollectionCommand();
        shot(&window.notice(), "notice.png");
    }
    setDialogs(nullptr);
    return rc;
}
