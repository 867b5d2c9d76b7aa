/*
 * Applies the English language file to the program's texts and checks that the interface then
 * holds no Cyrillic. A helper walks a window's widgets and gathers their texts, each tagged with
 * the widget's place. The first test drives the main window through its commands, sweeps the
 * top-level widgets and the recorded dialogs, and filters the result. The second follows the mark
 * of a cut node through display, saving and paste. Both rely on the texts set once before the
 * first test, which are shared by the whole process.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "app/example_notebook.h"
#include "controls/image_button.h"
#include "help/help_documents.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "print/print_window.h"
#include "search_window/search_window.h"
#include "store/collection_tree.h"
#include "settings_window/settings_window.h"
#include "store/image_pane.h"
#include "texts/texts.h"
#include "zoom/zoom_window_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace {

// The test goes by Unicode script, so digits, punctuation and Latin letters pass, one Cyrillic
// letter is enough, and an empty string gives false.
bool hasCyrillic(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

QString describe(const QObject *o)
{
    QString name = QString::fromLatin1(o->metaObject()->className());
    // Parents are put in front one by one, so a label in a group box of a dialog reads
    // "QDialog/QGroupBox/QLabel".
    for (const QObject *p = o->parent(); p; p = p->parent())
        name = QString::fromLatin1(p->metaObject()->className()) + QLatin1Char('/') + name;
    return name;
}

// Every text a window shows, hidden parts and menus included, each with the widget it is in.
QStringList shownTexts(QWidget *root)
{
    QStringList texts;
    // Empty texts are dropped here, so callers need no check. The Cyrillic filter relies on the ":
    // " between place and text.
    const auto add = [&texts](const QObject *where, const QString &text) {
        if (!text.isEmpty())
            texts << describe(where) + QStringLiteral(": ") + text;
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren gives descendants without the root itself, whose title and actions would
    // otherwise be missed.
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (w->isWindow())
            add(w, w->windowTitle());
        add(w, w->toolTip());
        // An action without a tooltip of its own returns its text, so a caption can come twice.
        // That is harmless, as the list is searched and not counted.
        for (const QAction *a : w->actions()) {
            add(w, a->text());
            add(w, a->toolTip());
        }
        if (auto *l = qobject_cast<QLabel *>(w))
            add(w, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(w, b->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(w, g->title());
        if (auto *m = qobject_cast<QMenu *>(w))
            add(w, m->title());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            add(w, e->placeholderText());
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(w, c->itemText(i));
        }
        if (auto *t = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(w, t->tabText(i));
        }
        if (auto *t = qobject_cast<QTextEdit *>(w))
            add(w, t->toPlainText());
        if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            add(w, t->toPlainText());
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            for (int c = 0; c < m->columnCount(); ++c)
                add(w, m->headerData(c, Qt::Horizontal).toString());
            // The rows too: the example's captions and the search's hits.
            std::vector<QModelIndex> pending{QModelIndex()};
            // Walks the model rather than the drawn rows, so children of collapsed nodes count
            // too. The invalid index it starts from stands for the root.
            while (!pending.empty()) {
                const QModelIndex parent = pending.back();
                pending.pop_back();
                for (int r = 0; r < m->rowCount(parent); ++r) {
                    for (int c = 0; c < m->columnCount(parent); ++c) {
                        const QModelIndex i = m->index(r, c, parent);
                        add(w, i.data().toString());
                        add(w, i.data(Qt::ToolTipRole).toString());
                    }
                    // By Qt's convention children hang under column 0, so one index per row is
                    // enough to go deeper.
                    pending.push_back(m->index(r, 0, parent));
                }
            }
        }
    }
    return texts;
}

} // namespace

class EnglishInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QFile english(QFileInfo(QStringLiteral(PRAMO_APP_PATH)).dir().filePath(QStringLiteral("English.lang")));
        QVERIFY(english.open(QIODevice::ReadOnly));
        // The defaults go in first and the language file over them; the other way round they would
        // replace the English texts.
        texts::loadDefaultTexts();
        texts::applyLanguageFile(english.readAll());
    }
    void cleanupTestCase() { texts::loadDefaultTexts(); }

    // With the English language file every window, over the English example, shows English
    // only: captions, labels, hints, menus, list entries, column titles, the lines the windows
    // write, the messages and the file dialogs' filters. Only the built-in language keeps its
    // own name.
    void everyWindowSpeaksEnglish()
    {
        StoreFixture f;
        // Set before the restart, so that the restarted program begins with it; the main window is
        // fetched afterwards.
        settings().yes_spis = true;
        f.restart();
        MainWindow &window = *mainWindow();
        window.exampleNotebook().setSourceFolder(QStringLiteral(PRAMO_EXAMPLES "/") + tx(Txt::example_folder));
        // As on a first start: the copy is listed, and the search finds it there.
        const QString copy = window.exampleNotebook().openOnFirstStart();
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("Example"));
        QVERIFY(collectionTree());
        // Gathered before the clicks below, as they change what the window shows and the last
        // sweep sees the final state only.
        QStringList texts = shownTexts(&window);

        // A node of every kind on screen, and the windows over it.
        CommandHandler &commands = window.commandHandler();
        const CollectionModel &model = workspace().model();
        // Takes rows of the tree: show(1, 0) selects the first child of the second section.
        const auto show = [&](int section, int node) {
            collectionTree()->selectNode(model.nodeFromIndex(model.index(node, 0, model.index(section, 0))));
        };
        show(0, 0);
        bars().infoButton->click();
        bars().separateViewButton->click();
        bars().printButton->click();
        // The scripted answer has to be in place before the click that opens the dialog. An
        // invalid QVariant carries no file name.
        f.dialogs.answer(QVariant());
        bars().exportDataButton->click();
        show(1, 0);
        f.dialogs.answer(QVariant());
        bars().exportDataButton->click();
        show(2, 0);
        ImagePane *pane = workspace().imagePane();
        // Checked first, because the picture selected next is number 0 and needs a pane that has
        // one.
        QVERIFY(pane && pane->count() > 0);
        pane->selectPicture(pane->pictureControl(0));
        f.dialogs.answer(QVariant());
        bars().exportDataButton->click();
        f.dialogs.answer(QVariant());
        bars().loadPictureButton->click();
        window.zoom().openZoomWindow(*pane, 0);
        f.dialogs.answer(QVariant());
        window.collectionCommands().saveCollectionCommand(true);
        window.openSettingsWindow();

        // A search that finds something, and one with nothing to find.
        bars().searchButton->click();
        SearchWindow *search = commands.searchWindow();
        QVERIFY(search);
        search->searchField()->setText(QStringLiteral("node"));
        search->startSearch();
        // Hits arrive while the event loop runs, so this waits up to 20 seconds for the first one.
        // Clearing the field sooner could leave the result list out of the sweep.
        QTRY_VERIFY_WITH_TIMEOUT(search->resultView()->model()->rowCount() > 0, 20000);
        search->searchField()->clear();
        search->startSearch();
        // A missing help document is said too.
        window.helpDocuments().open(QStringLiteral("Missing.pdf"));

        // Done once the windows are open. The main window is swept a second time here, which only
        // adds repeats.
        for (QWidget *top : QApplication::topLevelWidgets())
            texts << shownTexts(top);
        // Scripted dialogs are read from their record, not from widgets. The four strings go to
        // arg() in one call, so a percent sign inside one is not taken for a placeholder.
        for (const ScriptedDialogs::Asked &asked : f.dialogs.asked())
            texts << QStringLiteral("dialog %1: %2 %3 %4").arg(asked.kind, asked.title, asked.text, asked.filter);
        // These checks keep the test from passing on nothing: a window that did not open would add
        // no text and so no Cyrillic.
        QVERIFY(f.dialogs.asked().size() >= 7);
        QVERIFY(window.findChild<SettingsWindow *>());
        QVERIFY(window.findChild<PrintWindow *>());
        QVERIFY(window.zoom().window());

        QStringList russian;
        for (const QString &t : std::as_const(texts)) {
            // The built-in language's name is let through where it ends the entry right after ":
            // ", as a list item of its own does. Inside a longer phrase it is still reported.
            if (hasCyrillic(t) && !t.endsWith(QStringLiteral(": ") + tx(Txt::settings_lang_builtin)))
                russian << t;
        }
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    }

    // The mark of a cut node is shown in English; the tree file never gets a mark, in either
    // language, and the paste takes it off the caption.
    void cutMarkIsShownInTheInterfaceLanguage()
    {
        StoreFixture f;
        // The second field is the depth, so Kitchen lies under Rooms and has the path "0/0", while
        // Garden is "1".
        const QString folder = f.makeCollection(QStringLiteral("Home"), "R|0|Rooms|0|\r\nP|1|Kitchen|1|\r\nR|0|Garden|0|\r\n");
        f.open(folder);
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        f.select(QStringLiteral("0/0"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_X, Qt::ControlModifier);
        // The display role carries the mark and the edit role the bare caption, so editing a cut
        // node does not start from the marked text.
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Cut|Kitchen"));
        QCOMPARE(tree->currentIndex().data(Qt::EditRole).toString(), QStringLiteral("Kitchen"));
        // Saved with the cut pending, after a change that makes the save write.
        f.select(QStringLiteral("1"));
        // Moves Garden above Rooms, which turns Kitchen's path from "0/0" into "1/0".
        QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        // The bar separates fields, so a saved mark would give "P|1|Cut|Kitchen|1|" and shift the
        // fields after it.
        QCOMPARE(f.treeFile(folder), QByteArray("R|0|Garden|0|\r\nR|0|Rooms|0|\r\nP|1|Kitchen|1|\r\n"));

        f.select(QStringLiteral("1/0"));
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Cut|Kitchen"));
        // Pasted with the cut node itself current: it stays at "1/0" and loses its mark.
        QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Kitchen"));
        QCOMPARE(f.node(QStringLiteral("1/0"))->caption(), QStringLiteral("Kitchen"));
    }
};

PRAMO_QTEST_MAIN(EnglishInterfaceTest)
#include "tst_english_interface.moc"
