/*
 * Puts a symbolic link in the place of a collection's data file, Res folder or tree file, then
 * edits, saves and deletes through the program's own window and checks that the bytes behind the
 * link stay as written. The tests lay the link on disk before f.open(), since the message and the
 * refusals are judged on a collection opened with the link in place. Results are read from three
 * sides: the last dialog message, the data_ref held by the tree node, and the files at both ends
 * of the link.
 */
#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "model/collection_model.h"
#include "model/tree_node.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

// Links in a collection never lead the program to write or delete outside the collection's
// folder, and a data file that is a link is only shown.
namespace {

// One section with two nodes: "0/0" takes its data from Res/MSab12, "0/1" names no data. The
// section counts as a node too, so nodeCount() is 3 for this tree.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Узел|2|MS@MSab12\r\nP|1|Другой|1|\r\n";
// A header line followed by the text. The viewer shows neither the header nor the closing line
// break, so the tests expect just the middle words there, but compare the file with all of these
// bytes.
const QByteArray kOutside = "@&|Arial|10|0|clBlack\r\nчужой текст\r\n";
const QString kNotChanged = QStringLiteral("Файл является ссылкой или лежит вне папки сборника, программа его не изменяет: ");

// The file is closed when f goes out of scope, so the bytes are on disk before the caller's next
// step. A failed QVERIFY marks the test as failed but returns from this helper, not from the test
// that called it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty string when nothing was said, because last() must not be called on an empty list;
// the caller's comparison then fails with a readable difference.
QString lastMessage(const StoreFixture &f)
{
    const QStringList messages = f.dialogs.messages();
    return messages.isEmpty() ? QString() : messages.last();
}

// An edit the viewer takes from a command, as a font change does even on a read-only text.
void editShownText(const QString &text)
{
    QPlainTextEdit *viewer = workspace().plainViewer();
    // Read-only stops the user's typing, not setPlainText, so this works on a linked file's text
    // as well. The change is then reported by hand to make it count as an edit to be saved.
    viewer->setPlainText(text);
    workspace().markDataChanged(viewer);
}

} // namespace

class CollectionLinksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    void aDataFileThatIsALinkIsOnlyShown()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString outside = f.root() + QStringLiteral("/чужой.txt");
        write(outside, kOutside);
        const QString link = folder + QStringLiteral("/Res/MSab12");
        // QFile::link does not replace an existing file, so the link can be made only because
        // makeCollection left Res without an MSab12.
        QVERIFY(QFile::link(outside, link));
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("чужой текст"));
        QCOMPARE(lastMessage(f), QStringLiteral("Файл данных является ссылкой на другой файл, он показан только для чтения: ")
                                     + QDir::toNativeSeparators(link));
        QVERIFY(workspace().plainViewer()->isReadOnly());

        // Whatever reaches the viewer goes to a file of the collection's own.
        editShownText(QStringLiteral("правка"));
        // No save is called here: moving to another node is enough to get the edit of "0/0"
        // written.
        f.select(QStringLiteral("0/1"));
        QCOMPARE(f.read(outside), kOutside);
        QVERIFY(QFileInfo(link).isSymLink());
        const QString ref = f.node(QStringLiteral("0/0"))->data()->data_ref;
        QVERIFY(ref != QLatin1String("MS@MSab12"));
        // The new file's name is not known beforehand, so it is taken from the node: mid(3) drops
        // "MS@" from the reference, as "MS@MSab12" would give "MSab12". Only the end of the file
        // is compared, because a header line comes before the text.
        QVERIFY(f.read(folder + QStringLiteral("/Res/") + ref.mid(3)).endsWith("\r\nправка\r\n"));
    }

    void aLinkIsNeverDeletedThrough()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString outside = f.root() + QStringLiteral("/чужой.txt");
        write(outside, kOutside);
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/Res/MSab12")));
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        // Drops the read-only message from the selection above, so that what is asked next belongs
        // to the deletion.
        f.dialogs.clear();
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        QCOMPARE(f.dialogs.asked().back().text, QStringLiteral("Удалить узел?"));
        // Three nodes less the deleted one. The deletion itself succeeds; it is the file behind
        // the link that has to stay.
        QCOMPARE(collectionModel().nodeCount(), 2);
        QCOMPARE(f.read(outside), kOutside);
    }

    // Res a link to another folder: its files are read, never written or deleted.
    void aResFolderElsewhereIsNeverChanged()
    {
        StoreFixture f;
        // The third node's reference is "MS@" with no file name after it, a node whose data has no
        // file yet.
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree + "P|1|Новый|2|MS@\r\n");
        const QString elsewhere = f.root() + QStringLiteral("/Чужое");
        QVERIFY(QDir().mkpath(elsewhere));
        write(elsewhere + QStringLiteral("/MSab12"), kOutside);
        const QString res = folder + QStringLiteral("/Res");
        // makeCollection has already made a real Res, and a link cannot be laid over an existing
        // folder.
        QVERIFY(QDir(res).removeRecursively());
        QVERIFY(QFile::link(elsewhere, res));
        f.open(folder);

        // The message names the file the user knows, never a name just drawn for the save.
        f.select(QStringLiteral("0/2"));
        editShownText(QStringLiteral("новое"));
        QVERIFY(!mainWindow()->nodeData().saveSelectedNodeData());
        // With no file name in the reference, the message can name just the Res folder, and the
        // reference must still be the bare "MS@" after the refusal.
        QCOMPARE(lastMessage(f), kNotChanged + QDir::toNativeSeparators(res));
        QCOMPARE(f.node(QStringLiteral("0/2"))->data()->data_ref, QStringLiteral("MS@"));
        // The refused edit is still waiting to be saved. Both marks are cleared by hand, the
        // document's and the node's, so that selecting "0/0" does not bring the same save up
        // again.
        collectionDocument().setDataPending(false);
        workspace().viewers().setUnsaved(f.node(QStringLiteral("0/2")), false);

        f.select(QStringLiteral("0/0"));
        QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("чужой текст"));
        editShownText(QStringLiteral("правка"));
        QVERIFY(!mainWindow()->nodeData().saveSelectedNodeData());
        QCOMPARE(lastMessage(f), kNotChanged + QDir::toNativeSeparators(res + QStringLiteral("/MSab12")));
        QCOMPARE(f.read(elsewhere + QStringLiteral("/MSab12")), kOutside);
        // The comparison of the whole listing also catches a new or temporary file left beside
        // MSab12 by the refused saves.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("MSab12")});
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, QStringLiteral("MS@MSab12"));

        collectionDocument().setDataPending(false);
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        // The section and its three nodes made four; the node goes although its data file may not
        // be touched.
        QCOMPARE(collectionModel().nodeCount(), 3);
        QCOMPARE(f.read(elsewhere + QStringLiteral("/MSab12")), kOutside);
    }

    // What killed saves left in the collection goes when it opens; a Res elsewhere is left alone.
    void openingRemovesLeftoversOfSavesInsideOnly()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString other = f.makeCollection(QStringLiteral("Другой"), kTree);
        const QString elsewhere = f.root() + QStringLiteral("/Чужое");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir(other + QStringLiteral("/Res")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, other + QStringLiteral("/Res")));
        const QString leftovers[] = {folder + QStringLiteral("/SpisTree.txt.pramo-save-a1B2c3"),
                                     folder + QStringLiteral("/Res/MSab12.pramo-save-x9Y8z7")};
        // One file lies inside the collection but lacks the ".pramo-save-" part in its name; the
        // other has it but lies behind the linked Res. Each differs from a leftover in one respect
        // only.
        const QString kept[] = {folder + QStringLiteral("/SpisTree.txt.backup"),
                                elsewhere + QStringLiteral("/MSab12.pramo-save-x9Y8z7")};
        for (const QString &path : leftovers)
            write(path, "part");
        for (const QString &path : kept)
            write(path, "keep");
        f.open(folder);
        f.open(other);
        for (const QString &path : leftovers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : kept)
            QCOMPARE(f.read(path), QByteArray("keep"));
    }

    void aTreeFileThatIsALinkIsNeverWritten()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), QByteArray());
        const QString outside = f.root() + QStringLiteral("/чужое-дерево.txt");
        write(outside, kTree);
        const QString tree = folder + QStringLiteral("/SpisTree.txt");
        // An empty tree still gets a file from makeCollection, which has to make room for the
        // link.
        QVERIFY(QFile::remove(tree));
        QVERIFY(QFile::link(outside, tree));
        f.open(folder);
        // Reading through the link is allowed: the three nodes come from the outside file. The new
        // section then makes the tree differ from that file, so a write that went through would
        // show in its bytes.
        QCOMPARE(collectionModel().nodeCount(), 3);
        editTree(TreeCommand::NewSection);
        QVERIFY(!mainWindow()->reports().writeTreeFile());
        QCOMPARE(lastMessage(f), kNotChanged + QDir::toNativeSeparators(tree));
        QCOMPARE(f.read(outside), kTree);
    }
};

PRAMO_QTEST_MAIN(CollectionLinksTest)
#include "tst_collection_links.moc"
