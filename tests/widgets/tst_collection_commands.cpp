#include "qtest_main.h"

#include "helpers/store_fixture.h"

#include "app/command_handler.h"
#include "app/tform1.h"
#include "catalog/spisbase.h"
#include "controls/butg.h"
#include "controls/command_dispatch.h"
#include "controls/tform11.h"
#include "model/collection_model.h"
#include "model/settings_store.h"
#include "store/collection_commands.h"
#include "store/collection_store.h"
#include "store/collection_tree.h"
#include "store/store_state.h"
#include "store/tree_editing.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\nP|1|Второй|1|\r\n";

QString noticeText()
{
    QStringList lines;
    for (const QLabel *l : notice_window->noticeLines())
        lines << l->text();
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class CollectionCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void openShowsTheTreeAndTheFolderAsCaption()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        QVERIFY(tree_view && tree_view->isVisible());
        QVERIFY(!list_panel->isVisible());
        QCOMPARE(collection_model().nodeCount(), 3);
        QCOMPARE(f.window->windowTitle(), folder);
        QCOMPARE(start_folder, f.root());
        QVERIFY(!opened_by_dialog);
        QCOMPARE(f.dialogs.asked().front().title, QStringLiteral("Выбор сборника"));
    }

    void openingANonCollectionKeepsTheOpenOne()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        QDir().mkpath(f.root() + QStringLiteral("/plain"));
        f.open(f.root() + QStringLiteral("/plain"));
        QVERIFY(notice_window->isVisible());
        QCOMPARE(noticeText(), QStringLiteral("Этот каталог не является сборником или нарушена структура!"));
        QCOMPARE(notice_window->windowTitle(), QStringLiteral("Предупреждение"));
        QCOMPARE(collection_state().current_collection_path, folder);
        QCOMPARE(collection_model().nodeCount(), 3);
    }

    void malformedTreeKeepsTheNodesBeforeIt()
    {
        StoreFixture f;
        const QByteArray damaged = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\nP|x|Плохой|1|\r\nP|1|После|1|\r\n";
        const QString folder = f.makeCollection(QStringLiteral("Дом"), damaged);
        f.open(folder);
        QCOMPARE(collection_model().nodeCount(), 2);
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("строка 3: глубина \"x\" не является десятичным числом\n")
                             + QStringLiteral("Файл дерева сохранён без изменений как ")
                             + QDir::toNativeSeparators(folder + QStringLiteral("/SpisTree.txt.damaged"))});
        QVERIFY(tree_view->isVisible());
        // The next write keeps only what was read; the file as it was stays beside it.
        EditTree(0);
        ExitCommand();
        QCOMPARE(f.read(folder + QStringLiteral("/SpisTree.txt.damaged")), damaged);
        QVERIFY(!f.treeFile(folder).contains("После"));
    }

    void newCollection_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("proposed name left") << QVariant(QStringLiteral("Новый")) << false;
        QTest::newRow("cancelled") << QVariant() << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("a name") << QVariant(QStringLiteral("Работа")) << true;
    }

    void newCollection()
    {
        QFETCH(QVariant, name);
        QFETCH(bool, created);
        StoreFixture f;
        const QString group = f.root() + QStringLiteral("/group");
        QDir().mkpath(group);
        f.dialogs.answer(group);
        f.dialogs.answer(name);
        NewCollectionCommand();
        QCOMPARE(QDir(group).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), created ? 1 : 0);
        if (created) {
            const QString folder = group + QStringLiteral("/Работа");
            QVERIFY(QFileInfo(folder + QStringLiteral("/Res")).isDir());
            QCOMPARE(f.treeFile(folder), QByteArray());
            QCOMPARE(collection_state().current_collection_path, folder);
            QVERIFY(tree_view);
        }
    }

    void newCollectionRefusals()
    {
        StoreFixture f;
        const QString group = f.root() + QStringLiteral("/group");
        QDir().mkpath(group + QStringLiteral("/Есть/Res"));
        f.dialogs.answer(group);
        f.dialogs.answer(QStringLiteral("Есть"));
        NewCollectionCommand();
        QCOMPARE(noticeText(), QStringLiteral("Сборник уже есть!"));

        f.dialogs.answer(group + QStringLiteral("/Есть"));
        NewCollectionCommand();
        QCOMPARE(f.dialogs.messages().last(), QStringLiteral("Каталог не является групповым"));
    }

    void saveAsIntoAFolderWithoutRes()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        const QString other = f.root() + QStringLiteral("/other");
        QDir().mkpath(other);
        f.dialogs.answer(other + QStringLiteral("/Дерево.txt"));
        SaveCollectionCommand(true);
        QVERIFY(QFileInfo(other + QStringLiteral("/Res")).isDir());
        QCOMPARE(f.read(other + QStringLiteral("/Дерево.txt")), kTree);
        QCOMPARE(collection_state().tree_file_name, QStringLiteral("Дерево.txt"));
        QCOMPARE(collection_state().current_collection_path, other);
        QCOMPARE(f.dialogs.asked().back().title, QStringLiteral("Сохранить сборник в файл"));
    }

    void emptyTreeIsNeverWritten()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Один|0|\r\n");
        f.open(folder);
        f.select(QStringLiteral("0"));
        f.dialogs.answer(true);
        EditTree(6);
        QVERIFY(collection_model().isEmpty());
        SaveCollectionCommand(false);
        ExitCommand();
        QCOMPARE(f.treeFile(folder), QByteArray("R|0|Один|0|\r\n"));
    }

    void pendingCutEndsWhenAnotherCollectionOpens()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        f.select(QStringLiteral("0/0"));
        EditTree(4);
        QVERIFY(collection_model().cutNode());
        QVERIFY(collectionTree()->menuItem(5)->isEnabled());
        f.open(f.makeCollection(QStringLiteral("Сад"), kTree));
        QVERIFY(!collection_model().cutNode());
        QVERIFY(!collectionTree()->menuItem(5)->isEnabled());
        QVERIFY(collectionTree()->menuItem(4)->isEnabled());
    }

    void changesAreWrittenOnExitAndOnOpen()
    {
        StoreFixture f;
        const QString home = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(home);
        EditTree(0);
        f.open(f.makeCollection(QStringLiteral("Сад"), kTree));
        QVERIFY(f.treeFile(home).endsWith("R|0|Раздел корневой|0|\r\n"));
        f.select(QStringLiteral("0"));
        EditTree(1);
        f.window->close();
        QVERIFY(f.treeFile(f.root() + QStringLiteral("/Сад")).contains("P|1|Подраздел|1|\r\n"));
    }

    void returnToTheListDropsTheTree()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        QTest::mouseClick(f.window->op_sp->visiblePicture(), Qt::LeftButton);
        QVERIFY(!tree_view);
        QVERIFY(list_panel->isVisible());
        QVERIFY(!collection_state().current_collection_path.isEmpty());
        // Without a tree the text commands do nothing.
        QTest::mouseClick(f.window->font_text->visiblePicture(), Qt::LeftButton);
        QVERIFY(f.dialogs.asked().back().kind != QLatin1String("font"));
    }

    void helpReaderThatIsMissing()
    {
        StoreFixture f;
        settings().path_pdf = f.root() + QStringLiteral("/no-reader");
        command_handler()->openHelpFile(QStringLiteral("Краткое.pdf"));
        QCOMPARE(f.dialogs.messages().last(), QStringLiteral("Ошибка запуска программы чтения pdf2"));
        settings().name_pdf.clear();
        f.dialogs.clear();
        f.window->actDescription->trigger();
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    void helpReaderGetsTheFileAsOneArgument()
    {
        StoreFixture f;
        const QString out = f.root() + QStringLiteral("/args");
        const QString script = f.root() + QStringLiteral("/reader.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(out).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings().path_pdf = script;
        command_handler()->openHelpFile(QStringLiteral("Моё описание; rm -rf x.pdf"));
        QCOMPARE(QString::fromUtf8(f.read(out)), QStringLiteral("Моё описание; rm -rf x.pdf|"));
        QVERIFY(f.dialogs.messages().isEmpty());
    }
};

PRAMO_QTEST_MAIN(CollectionCommandsTest)
#include "tst_collection_commands.moc"
