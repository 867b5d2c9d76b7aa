#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "formats/tree_file.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "platform/safe_file.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "texts/texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>

#include <sys/stat.h>

// A tree file that was not read whole would lose what was not read at its next rewrite. Such a
// tree opens read-only: the user is told once, the file is never written over, the data of the
// nodes read can still be edited, and "Сохранить сборник(как)" saves what was read elsewhere.
namespace {

const QString kReadOnly = QStringLiteral(
    "Файл дерева %1 прочитан не весь, поэтому дерево открыто только для чтения и этот файл не будет "
    "перезаписан. Данные узлов можно изменять и сохранять. Чтобы изменять дерево, сохраните прочитанное "
    "в новую папку командой «Сохранить сборник(как)».");
const QString kNeedsNewFile = QStringLiteral(
    "Данные узла не сохранены: для них нужен новый файл, а его имя пришлось бы записать в файл дерева, "
    "открытый только для чтения. Сохраните сборник в новую папку командой «Сохранить сборник(как)».");

// The lines every damaged tree of the tests begins with: a section and a node with saved data.
const QByteArray kRead = "R|0|Раздел|0|\r\nP|1|Узел|2|MS@MSab12\r\n";
const QByteArray kData = "@&|Arial|10|0|clBlack\r\nтекст\r\n";

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a rewrite of a file would change, without reading a file that may be a gigabyte.
QString fileFacts(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1 %2 %3.%4")
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

QAction *menuAction(const QString &text)
{
    for (QAction *a : mainWindow()->actionsMenu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

void typeAtEnd(QPlainTextEdit *viewer, const QString &text)
{
    viewer->setFocus();
    viewer->moveCursor(QTextCursor::End);
    QTest::keyClicks(viewer, text);
}

} // namespace

class TreeReadOnlyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    // Every way the reading can stop before the end of the file.
    void aTreeNotReadWholeIsNeverWrittenOver_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<qint64>("size"); // above 0: the file is that long, with nothing in it
        QTest::addColumn<int>("nodes");
        QTest::addColumn<QString>("why"); // %1 the file's path
        QByteArray deep = kRead;
        for (int d = 1; d <= 1200; ++d)
            deep += "P|" + QByteArray::number(d) + "|Глубже|1|\r\n";
        QTest::newRow("deeper than the program opens")
            << deep << qint64(0) << 1002 << QStringLiteral("строка 1003: узел глубже 1000 уровней");
        QTest::newRow("a depth that is not a number")
            << kRead + "P|x|Плохой|1|\r\nP|1|После|1|\r\n" << qint64(0) << 2
            << QStringLiteral("строка 3: глубина \"x\" не является десятичным числом");
        QTest::newRow("an icon that is not a number")
            << kRead + "P|1|Плохой|и|\r\n" << qint64(0) << 2
            << QStringLiteral("строка 3: номер значка \"и\" не является десятичным числом");
        QTest::newRow("a child line with no parent")
            << "P|1|Сирота|1|\r\n" + kRead << qint64(0) << 0
            << QStringLiteral("строка 1: нет узла уровня 0, к которому относится строка");
        QTest::newRow("too large to read")
            << QByteArray() << kReadWholeLimit + 1 << 0
            << QStringLiteral("Файл слишком велик: данные одного узла занимают не больше 512 МБ текста или 1 ГБ "
                              "рисунков.\nФайл: %1");
    }

    void aTreeNotReadWholeIsNeverWrittenOver()
    {
        QFETCH(QByteArray, tree);
        QFETCH(qint64, size);
        QFETCH(int, nodes);
        QFETCH(QString, why);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), tree);
        const QString path = folder + QStringLiteral("/SpisTree.txt");
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
        write(folder + QStringLiteral("/Res/MSab12"), kData);
        const QString before = fileFacts(path);

        f.open(folder);
        QCOMPARE(collectionModel().nodeCount(), nodes);
        // The view would overflow the stack on a tree thousands of levels deep, not on this one.
        collectionTree()->expandAll();
        const QString shown = QDir::toNativeSeparators(path);
        QCOMPARE(f.dialogs.messages(), QStringList{why.arg(shown) + QLatin1Char('\n') + kReadOnly.arg(shown)});
        // Nothing will write over the file, so it needs no copy.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));

        // No tree edit is offered, nor the save of the tree; the edits refuse when asked all the same.
        for (int c = 0; c <= int(TreeCommand::Delete); ++c)
            QVERIFY(!collectionTree()->menuItem(TreeCommand(c))->isEnabled());
        QVERIFY(!menuAction(QStringLiteral("Сохранить сборник"))->isEnabled());
        QVERIFY(menuAction(QStringLiteral("Сохранить сборник(как)"))->isEnabled());
        f.dialogs.answer(true);
        editTree(TreeCommand::NewSection);
        if (nodes > 0) {
            f.select(QStringLiteral("0"));
            QVERIFY(!(collectionModel().flags(collectionTree()->currentIndex()) & Qt::ItemIsEditable));
            QVERIFY(!collectionModel().setData(collectionTree()->currentIndex(), QStringLiteral("Новое")));
            editTree(TreeCommand::NewSubsection);
            f.select(QStringLiteral("0/0"));
            editTree(TreeCommand::Delete);
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Res/MSab12")));
            collectionTree()->setFocus();
            QTest::keyClick(collectionTree(), Qt::Key_Insert);
        }
        QCOMPARE(collectionModel().nodeCount(), nodes);
        QCOMPARE(f.dialogs.messages().size(), 1);
        // Asked for all the same, the save says why it writes nothing.
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        const QStringList told = f.dialogs.messages();
        if (nodes > 0)
            QCOMPARE(told.last(), kReadOnly.arg(shown));

        // The data of a node that was read is edited and saved as in any collection.
        if (nodes > 0) {
            f.select(QStringLiteral("0/0"));
            typeAtEnd(workspace().plainViewer(), QStringLiteral(" more"));
            f.select(QStringLiteral("0"));
            QCOMPARE(f.read(folder + QStringLiteral("/Res/MSab12")), QByteArray("@&|Arial|10|0|clBlack\r\nтекст more\r\n"));
        }
        mainWindow()->close();
        QCOMPARE(fileFacts(path), before);
        QCOMPARE(f.dialogs.messages(), told);
        if (size == 0)
            QCOMPARE(f.treeFile(folder), tree);
    }

    // "Сохранить сборник(как)" writes what was read, data files too, into a new folder, where the
    // tree can be edited; never over the file that was not read whole.
    void whatWasReadIsSavedIntoANewFolder()
    {
        StoreFixture f;
        const QByteArray tree = kRead + "P|1|Новый|2|MS@\r\nP|x|Плохой|1|\r\nP|1|После|1|\r\n";
        const QString home = f.makeCollection(QStringLiteral("Дом"), tree);
        const QString path = home + QStringLiteral("/SpisTree.txt");
        write(home + QStringLiteral("/Res/MSab12"), kData);
        f.open(home);
        QCOMPARE(collectionModel().nodeCount(), 3);

        // Data never saved needs a file the tree would have to name: it stays on screen, unsaved.
        f.select(QStringLiteral("0/1"));
        typeAtEnd(workspace().plainViewer(), QStringLiteral("new"));
        f.dialogs.clear();
        f.select(QStringLiteral("0"));
        QCOMPARE(f.dialogs.messages(), QStringList{kNeedsNewFile});
        QCOMPARE(QDir(home + QStringLiteral("/Res")).entryList(QDir::Files), QStringList{QStringLiteral("MSab12")});

        // Not over the file itself.
        f.dialogs.clear();
        f.dialogs.answer(path);
        mainWindow()->collectionCommands().saveCollectionCommand(true);
        QCOMPARE(f.dialogs.messages(), QStringList{kReadOnly.arg(QDir::toNativeSeparators(path))});
        QCOMPARE(f.treeFile(home), tree);

        // Not where another data file of the same name would stand for this one.
        const QString taken = f.makeCollection(QStringLiteral("Чужой"), "R|0|Чужой|0|\r\n");
        write(taken + QStringLiteral("/Res/MSab12"), "@&|Arial|10|0|clBlack\r\nчужое\r\n");
        f.dialogs.clear();
        f.dialogs.answer(taken + QStringLiteral("/Дерево.txt"));
        mainWindow()->collectionCommands().saveCollectionCommand(true);
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("Сборник не сохранён: в выбранной папке уже есть другой файл данных с тем же "
                                            "именем. Выберите новую папку. Файл: ")
                             + QDir::toNativeSeparators(taken + QStringLiteral("/Res/MSab12"))});
        QVERIFY(!QFileInfo::exists(taken + QStringLiteral("/Дерево.txt")));
        QCOMPARE(collectionDocument().folder(), home);

        const QString saved = f.root() + QStringLiteral("/Спасено");
        f.dialogs.answer(saved + QStringLiteral("/SpisTree.txt"));
        mainWindow()->collectionCommands().saveCollectionCommand(true);
        QCOMPARE(collectionDocument().folder(), saved);
        QCOMPARE(f.treeFile(saved), kRead + "P|1|Новый|2|MS@\r\n");
        QCOMPARE(f.read(saved + QStringLiteral("/Res/MSab12")), kData);
        QVERIFY(menuAction(QStringLiteral("Сохранить сборник"))->isEnabled());
        QVERIFY(collectionTree()->menuItem(TreeCommand::NewSection)->isEnabled());
        editTree(TreeCommand::NewSection);
        QCOMPARE(collectionModel().nodeCount(), 4);
        mainWindow()->close();

        const QByteArray written = f.treeFile(saved);
        QVERIFY(written.endsWith("R|0|Раздел корневой|0|\r\n"));
        const QString ref = f.node(QStringLiteral("0/1"))->data()->data_ref;
        QVERIFY(ref.size() == 9 && written.contains(("P|1|Новый|2|" + ref + "\r\n").toUtf8()));
        QVERIFY(f.read(saved + QStringLiteral("/Res/") + ref.mid(3)).endsWith("\r\nnew\r\n"));
        QCOMPARE(f.treeFile(home), tree);
        QCOMPARE(QDir(home + QStringLiteral("/Res")).entryList(QDir::Files), QStringList{QStringLiteral("MSab12")});
    }
};

PRAMO_QTEST_MAIN(TreeReadOnlyTest)
#include "tst_tree_read_only.moc"
