/*
 * Checks how the example collection is copied into the data folder and opened, and which installed
 * example is chosen. Apart from the language test, the tests point the window's ExampleNotebook at
 * a source folder, start a copy directly or through the help menu, and then compare the disk, the
 * open document and the messages. Some change state of the whole process, namely an environment
 * variable, the file-size limit or the texts, and put it back before they end.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "app/example_notebook.h"
#include "model/collection_model.h"
#include "store/collection_tree.h"
#include "platform/program_folder.h"
#include "texts/texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace {

const QString kSource = QStringLiteral(PRAMO_EXAMPLES "/Пример");

// Finds the item by its visible caption, so it works while the Russian default texts are loaded,
// and gives null when no caption matches.
QAction *exampleItem(MainWindow *w)
{
    for (QAction *a : w->helpMenu()->actions()) {
        if (a->text() == QStringLiteral("Пример сборника"))
            return a;
    }
    return nullptr;
}

// Every file of the copy has the bytes of the installed example.
void expectSameFiles(const QString &copy)
{
    int files = 0;
    QDirIterator it(kSource, QDir::Files, QDirIterator::Subdirectories);
    // The walk follows the source, so a file missing from the copy fails when it is opened. For
    // example, "Res/MSa001" below the source is looked up as "Res/MSa001" below the copy.
    while (it.hasNext()) {
        const QString from = it.next();
        QFile a(from);
        QFile b(QDir(copy).filePath(QDir(kSource).relativeFilePath(from)));
        // A failed check returns from this helper only: the test is marked as failed, but its
        // caller runs on.
        QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(b.fileName()));
        QCOMPARE(b.readAll(), a.readAll());
        ++files;
    }
    // Without the count an empty source folder would pass, as the loop would compare nothing. It
    // has to change along with the installed example.
    QCOMPARE(files, 10); // the tree file and nine data files
}

} // namespace

class ExampleNotebookTest : public QObject {
    Q_OBJECT

private slots:
    // An empty program folder: the example is copied into the data folder, opened and listed, so
    // that the next start finds the list file and copies nothing.
    void firstStartCopiesAndOpensOnce()
    {
        QTemporaryDir home;
        // Declaration order matters here. Locals are destroyed in reverse, so the fixture goes
        // while PRAMO_HOME still names the temporary folder, then the guard puts the old value
        // back, and the folder is deleted last. The guard also runs when a check returns early.
        const QByteArray earlierHome = qgetenv("PRAMO_HOME");
        qputenv("PRAMO_HOME", QFile::encodeName(home.path()));
        const auto back = qScopeGuard([&] { qputenv("PRAMO_HOME", earlierHome); });

        QVERIFY(ExampleNotebook::isFirstStart(programFolder()));
        StoreFixture f;
        f.window->exampleNotebook().setSourceFolder(kSource);
        const QString copy = f.window->exampleNotebook().openOnFirstStart();
        const QString expected = f.root() + QStringLiteral("/DataA/Пример");
        QCOMPARE(copy, expected);
        expectSameFiles(copy);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, which would give one folder two spellings.
        QCOMPARE(QFileInfo(collectionDocument().folder()).canonicalFilePath(),
                 QFileInfo(expected).canonicalFilePath());
        QCOMPARE(collectionModel().rowCount(), 3);
        QVERIFY(collectionTree()->isExpanded(collectionModel().index(2, 0)));
        QVERIFY(workspace().plainViewer() && workspace().plainViewer()->isVisible());
        QVERIFY(workspace().plainViewer()->toPlainText().startsWith(QStringLiteral("Это пример сборника.")));
        QCOMPARE(shownTitle(), QStringLiteral("Пример \u2014 Pramo#"));
        // Read while the window is still open, so the list entry must be written by the opening
        // itself and not at closing.
        QCOMPARE(f.read(programFilePath(QStringLiteral("SpisS.txt"))), ("|Пример|" + expected + "\r\n").toUtf8());

        f.window->close();
        QVERIFY(!ExampleNotebook::isFirstStart(programFolder()));
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // The help menu item opens a fresh copy every time, next to the copies already there.
    void menuItemOpensAFreshCopy()
    {
        StoreFixture f;
        f.window->exampleNotebook().setSourceFolder(kSource);
        QAction *item = exampleItem(f.window.get());
        QVERIFY(item);
        item->trigger();
        const QString first = f.root() + QStringLiteral("/DataA/Пример");
        // The deletion marks the first copy. If the second trigger wrote into that folder again,
        // the file would be back, which the check further down would notice.
        QVERIFY(QFile::remove(first + QStringLiteral("/Res/MSa001")));
        item->trigger();
        const QString second = f.root() + QStringLiteral("/DataA/Пример 2");
        expectSameFiles(second);
        QCOMPARE(QFileInfo(collectionDocument().folder()).canonicalFilePath(),
                 QFileInfo(second).canonicalFilePath());
        QVERIFY(!QFileInfo::exists(first + QStringLiteral("/Res/MSa001")));
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // A copy that fails midway (here at the picture file, beyond a file-size limit) leaves nothing
    // under the example's name, so that the next copy is "Пример" again, and whole; the hidden
    // folder that a copy killed midway leaves is removed by the next one.
    void aCopyCutShortLeavesNoHalfExample()
    {
        StoreFixture f;
        ExampleNotebook &example = f.window->exampleNotebook();
        example.setSourceFolder(kSource);
        const QString data = f.root() + QStringLiteral("/DataA");
        {
            // Writing beyond RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with
            // the signal ignored, the write fails with an error that the copy can report. Only the
            // soft limit is lowered, here to 65536 bytes, so it can be raised again without
            // privileges.
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
            const QString copy = example.openFreshCopy();
            // Limit and handler are put back before the first check, since a failing QVERIFY
            // returns at once and would leave the later tests under the small limit.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
            QVERIFY(copy.isEmpty());
        }
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY2(f.dialogs.messages().first().startsWith(QStringLiteral("Ошибка при записи на диск!")),
                 qPrintable(f.dialogs.messages().first()));
        // Hidden entries are listed too, so that a leftover working folder whose name starts with
        // a dot would show.
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(collectionDocument().folder().isEmpty());

        // Stands in for what a killed copy leaves. The folder inside it means that the cleanup has
        // to remove a tree, not just an empty folder.
        const QString killed = data + QStringLiteral("/.pramo-example-Ab12Cd");
        QVERIFY(QDir().mkpath(killed + QStringLiteral("/Res")));
        // The message of the failed copy is dropped, as the last check expects none from the
        // second one.
        f.dialogs.clear();
        QCOMPARE(example.openFreshCopy(), data + QStringLiteral("/Пример"));
        expectSameFiles(data + QStringLiteral("/Пример"));
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Пример")});
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // An example longer than the tree shows opens with the rows in view that the whole tree
    // expanded has there.
    void aBigExampleShowsTheRowsOfTheWholeTreeExpanded()
    {
        // Each section has 60 children, and 9 of them (0, 7, up to 56) get two nested rows, which
        // makes 1 + 60 + 18 = 79 rows a section and 237 in all, down to depth 3.
        QByteArray tree;
        for (int section = 0; section < 3; ++section) {
            tree += "R|0|Раздел " + QByteArray::number(section) + "|0|\r\n";
            for (int child = 0; child < 60; ++child) {
                tree += "P|1|Подраздел " + QByteArray::number(child) + "|1|\r\n";
                if (child % 7 == 0)
                    tree += "P|2|Внутри " + QByteArray::number(child) + "|1|\r\nP|3|Глубже|1|\r\n";
            }
        }
        StoreFixture f;
        f.window->exampleNotebook().setSourceFolder(f.makeCollection(QStringLiteral("Большой"), tree));
        QVERIFY(!f.window->exampleNotebook().openFreshCopy().isEmpty());
        CollectionTree *view = collectionTree();
        const auto rowsInView = [view] {
            QStringList rows;
            // Starts at the row under the viewport's top left corner. indexBelow also returns rows
            // past the lower edge, so the loop stops at the first row whose top lies there.
            for (QModelIndex i = view->indexAt(QPoint(4, 4)); i.isValid() && view->visualRect(i).top() < view->viewport()->height();
                 i = view->indexBelow(i))
                rows << QStringLiteral("%1 %2").arg(i.data().toString()).arg(view->isExpanded(i) || !collectionModel().hasChildren(i));
            return rows;
        };
        const QStringList shown = rowsInView();
        // Two empty lists would be equal, so enough rows are required first. The list is taken
        // before expandAll, which changes the view.
        QVERIFY(shown.size() > 10);
        view->expandAll();
        QCOMPARE(shown, rowsInView());
    }

    void missingExampleIsSaid()
    {
        StoreFixture f;
        f.window->exampleNotebook().setSourceFolder(f.root() + QStringLiteral("/none"));
        // The copy must stop before it leaves a trace: one message, no document opened and no
        // folder under the example's name.
        exampleItem(f.window.get())->trigger();
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.messages().first().startsWith(QStringLiteral("Пример сборника не найден")));
        QVERIFY(collectionDocument().folder().isEmpty());
        QVERIFY(!QFileInfo::exists(f.root() + QStringLiteral("/DataA/Пример")));
    }

    // The example is the one of the interface's language where the program has it, else the
    // Russian one; the first data folder that holds it wins.
    void exampleOfTheLanguage_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("present"); // folder index and example name
        QTest::addColumn<QString>("expected");
        QTest::newRow("Russian") << QString() << QStringList{"1/Пример", "1/Example"} << QStringLiteral("1/Пример");
        QTest::newRow("English") << QStringLiteral("Example") << QStringList{"1/Пример", "1/Example"} << QStringLiteral("1/Example");
        // Language goes before folder order: folder 0 has the Russian example, yet the English one
        // in folder 1 is expected.
        QTest::newRow("English in a later folder") << QStringLiteral("Example") << QStringList{"0/Пример", "1/Example"}
                                                   << QStringLiteral("1/Example");
        QTest::newRow("no English example") << QStringLiteral("Example") << QStringList{"1/Пример"} << QStringLiteral("1/Пример");
        // The folder 0/examples/Example does exist, so cutting "../Example" down to its last part
        // would find it. The expected fallback shows that such a name is refused as a whole.
        QTest::newRow("a name that is a path") << QStringLiteral("../Example") << QStringList{"0/Example", "1/Пример"}
                                               << QStringLiteral("1/Пример");
    }
    void exampleOfTheLanguage()
    {
        QFETCH(QString, english);
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QStringList folders{dir.filePath(QStringLiteral("0")), dir.filePath(QStringLiteral("1"))};
        // "1/Пример" becomes the folder 1/examples/Пример. It is left empty, so the choice depends
        // on the folder being there and not on its contents.
        for (const QString &p : present)
            QVERIFY(QDir().mkpath(dir.filePath(p.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/examples/")
                                               + p.section(QLatin1Char('/'), 1))));
        texts::loadDefaultTexts();
        // An empty value keeps the default name, which is the Russian row's case. The guard below
        // reloads the defaults, so a changed name does not reach the next row.
        if (!english.isEmpty())
            texts::set(Txt::example_folder, english);
        const auto restore = qScopeGuard([] { texts::loadDefaultTexts(); });
        QCOMPARE(ExampleNotebook::installedFolder(folders),
                 dir.filePath(expected.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/examples/")
                              + expected.section(QLatin1Char('/'), 1)));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output is
// included after it.
PRAMO_QTEST_MAIN(ExampleNotebookTest)
#include "tst_example_notebook.moc"
