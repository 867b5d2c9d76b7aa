/*
 * Runs the export and import items of the actions menu from end to end. Each test queues its
 * answers in the fixture's dialogs, triggers the item, then compares the folders on disk and the
 * messages shown. Answers are taken in the order they were queued, so they must be given before
 * the trigger and in the order the command asks. Both tests end by aiming at a folder that already
 * exists, which must be refused.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "model/collection_model.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>

namespace {

// Matches the whole text, the "…" character included, and looks only at the menu's own items, not
// into submenus. Returns null when nothing matches, so callers check it before the trigger.
QAction *menuItem(const QString &text)
{
    for (QAction *a : mainWindow()->actionsMenu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Gives the test its own copy of the example collection under into and returns the copy's path.
QString copyExample(const QString &into)
{
    const QString source = QStringLiteral(PRAMO_EXAMPLES "/Пример");
    const QString target = into + QStringLiteral("/Пример");
    // Without QDir::Hidden the walk passes over hidden files, and since it lists only files, an
    // empty folder is not recreated.
    for (QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString from = it.next();
        const QString to = QDir(target).filePath(QDir(source).relativeFilePath(from));
        // QFile::copy does not create folders, so the parent of each nested file has to exist
        // first.
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    return target;
}

QStringList namesIn(const QString &folder)
{
    // Hidden entries are asked for so that .pramo-order shows up in the comparison; sorting by
    // name gives the lists a fixed order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class ExchangeMenuTest : public QObject {
    Q_OBJECT

private slots:
    // With a node selected the user may take its branch alone; the name given to the dialog is
    // the folder made, and its extension the form.
    void exportsTheBranchOfTheSelectedNodeOrTheWholeCollection()
    {
        StoreFixture f;
        const QString folder = copyExample(f.root());
        f.open(folder);
        f.select(QStringLiteral("0/1"));
        f.dialogs.answer(true);
        f.dialogs.answer(f.root() + QStringLiteral("/ветка.html"));
        QAction *item = menuItem(QStringLiteral("Экспорт сборника…"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(namesIn(f.root() + QStringLiteral("/ветка/nodes")),
                 (QStringList{QStringLiteral("Данные узла.html"), QStringLiteral("Как устроен сборник.html"),
                              QStringLiteral("Узлы и разделы.html")}));
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY2(f.dialogs.messages().last().startsWith(QStringLiteral("Сборник выгружен (узлов: 3)")),
                 qPrintable(f.dialogs.messages().last()));

        // No takes the whole collection although 0/1 is still selected: 12 nodes instead of 3, in
        // folders named after the sections.
        f.dialogs.answer(false);
        f.dialogs.answer(f.root() + QStringLiteral("/весь.md"));
        item->trigger();
        QCOMPARE(namesIn(f.root() + QStringLiteral("/весь")),
                 (QStringList{QStringLiteral(".pramo-order"), QStringLiteral("Знакомство"), QStringLiteral("Картинки"),
                              QStringLiteral("Оформление")}));
        QVERIFY2(f.dialogs.messages().last().startsWith(QStringLiteral("Сборник выгружен (узлов: 12)")),
                 qPrintable(f.dialogs.messages().last()));

        // An output folder in use is refused with a word, and left as it was.
        f.dialogs.answer(false);
        // The same name as in the export before, which has already filled the folder весь.
        f.dialogs.answer(f.root() + QStringLiteral("/весь.md"));
        item->trigger();
        QVERIFY2(f.dialogs.messages().last().contains(QStringLiteral("не пуста")), qPrintable(f.dialogs.messages().last()));
    }

    // The new collection is listed and opened, and what could not come along is named.
    void importsADocumentAsANewListedCollection()
    {
        StoreFixture f;
        // The three answers are the source document, the parent folder and the name of the new
        // collection.
        f.dialogs.answer(QStringLiteral(PRAMO_TEST_DATA "/cherrytree/sample.ctd"));
        f.dialogs.answer(f.root());
        f.dialogs.answer(QStringLiteral("Из дерева"));
        QAction *item = menuItem(QStringLiteral("Импорт…"));
        QVERIFY(item);
        item->trigger();
        const QString made = f.root() + QStringLiteral("/Из дерева");
        QCOMPARE(namesIn(made), (QStringList{QStringLiteral("Res"), QStringLiteral("SpisTree.txt")}));
        // Canonical paths are compared, so a symbolic link on the way to the temporary folder
        // makes no difference.
        QCOMPARE(QFileInfo(collectionDocument().folder()).canonicalFilePath(),
                 QFileInfo(made).canonicalFilePath());
        // Without a parent index rowCount() counts top-level rows only, hence 4 here against the
        // 13 nodes in the report.
        QCOMPARE(collectionModel().rowCount(), 4);
        // The list of collections in the program folder must hold the new one as name and path, in
        // UTF-8.
        QVERIFY(f.read(programFilePath(QStringLiteral("SpisS.txt"))).contains(("|Из дерева|" + made).toUtf8()));
        const QString word = f.dialogs.messages().first();
        QVERIFY2(word.startsWith(QStringLiteral("Сборник создан (узлов: 13)")), qPrintable(word));
        // Each loss is reported with the name of the node it happened in, here "Объекты".
        QVERIFY(word.contains(QStringLiteral("Объекты: таблица оставлена простым текстом")));
        QVERIFY(word.contains(QStringLiteral("Объекты: вложенный файл «report.pdf» опущен")));

        // A folder of that name is never made into a collection.
        f.dialogs.answer(QStringLiteral(PRAMO_TEST_DATA "/cherrytree/sample.ctd"));
        f.dialogs.answer(f.root());
        f.dialogs.answer(QStringLiteral("Из дерева"));
        item->trigger();
        QVERIFY(f.dialogs.messages().last().contains(QStringLiteral("уже существует")));
    }
};

PRAMO_QTEST_MAIN(ExchangeMenuTest)
#include "tst_exchange_menu.moc"
