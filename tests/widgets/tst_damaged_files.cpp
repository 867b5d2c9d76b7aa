/*
 * Checks that reading damaged collection files loses no data when those files are later saved. The
 * tests write raw bytes to disk, open the collection in a StoreFixture and, for data files, select
 * node 0/0 so that its file is loaded. They then compare the message shown, what the viewer holds
 * and the copy beside the file. An edit followed by a move to node 0/1, a direct save or closing
 * the window causes the rewrite, after which the copy must still hold the original bytes. Further
 * tests cover the opposite ends: a copy that cannot be made, and odd input that must raise no
 * alarm.
 */
#include "qtest_main.h"
#include "common/picture_record_fixture.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "pictures/picture_records.h"
#include "formats/tree_file.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "platform/safe_file.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/image_pane.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

// Files of a collection that were read with damage: what a rewrite would lose is kept beside
// them first, and the user is told, in Russian, why and where.
namespace {

// For a data file the message is built as kDamaged, the reason, a line break, kKept and the native
// path of the copy. A tree file has its own wording, and too many pictures is reported without
// kDamaged because such a file is whole.
const QString kKept = QStringLiteral("Файл данных сохранён без изменений как ");
const QString kDamaged = QStringLiteral("Данные повреждены, показано прочитанное: ");

// A failed QVERIFY returns from this helper only: the running test is marked as failed, but its
// caller goes on. The folder must exist already, since QFile creates the file but no directories.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A collection with one node whose data file holds the given bytes.
QString collectionWithData(StoreFixture &f, const QString &name, const QByteArray &bytes)
{
    // The first two letters of the name become the prefix of the reference, so MSab12 gives the
    // row "P|1|Узел|2|MS@MSab12". That node is 0/0. The second one, 0/1, has no data and gives the
    // tests somewhere to go when they need 0/0 to be left and saved.
    const QString folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Узел|2|" + name.left(2).toUtf8()
                                                                         + "@" + name.toUtf8() + "\r\nP|1|Другой|1|\r\n");
    write(folder + QStringLiteral("/Res/") + name, bytes);
    return folder;
}

// The record of a 1-bit picture of 20000 x 20000 with its headers only: 1.6 GB once decoded.
QByteArray hugePictureRecord() { return testenv::pictureRecordWithBmpHeader(20000, 20000, 1, 8); }

QString lastMessage(const StoreFixture &f)
{
    // With no message at all an empty string comes back, so a comparison fails with a readable
    // difference instead of calling last() on an empty list.
    const QStringList messages = f.dialogs.messages();
    return messages.isEmpty() ? QString() : messages.last();
}

QList<PictureRecord> pictures(int count)
{
    QList<PictureRecord> records;
    for (int i = 0; i < count; ++i) {
        PictureRecord r;
        r.picture = QImage(2, 2, QImage::Format_RGB32);
        // The index goes into the red channel, so the pictures differ from each other for counts
        // up to 256.
        r.picture.fill(qRgb(i, 0, 0));
        records << r;
    }
    return records;
}

// Longer than any name the program gives: the file itself can still be replaced, but its
// ".damaged" copy has a name too long for the file system. Empty when the file system in the
// folder takes other lengths.
QString nameWithoutRoomForACopy(const QString &folder, const QString &prefix)
{
    // The suffix ".damaged" has 8 characters, so 248 + 8 = 256, one more than the 255 that common
    // file systems allow for a name. With 247 the copy would still fit. The name is padded with
    // ASCII, so characters and bytes count the same.
    const QString name = prefix + QString(248 - prefix.size(), QLatin1Char('x'));
    const QString probe = QDir(folder).filePath(QString(248, QLatin1Char('p')));
    // The second write goes over an existing file, which shows that replacing works at this length
    // too. Only then does a failure for the longer name prove that the copy alone is impossible.
    // Zero means success here.
    const bool fits = writeFileWhole(probe, "x") == 0 && writeFileWhole(probe, "y") == 0
        && writeFileWhole(probe + QStringLiteral(".damaged"), "x") != 0;
    QFile::remove(probe);
    return fits ? name : QString();
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". The fixture
// is a local variable of the test, so each row starts with a collection of its own.
class DamagedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    // A tree file in another encoding: every node is read, but its bytes would become U+FFFD.
    void treeFileNotInUtf8IsKeptBeforeItIsRewritten()
    {
        StoreFixture f;
        const QByteArray tree = "R|0|\xd0\xa0\xd0\xb0\xd0\xb7|0|\r\nP|1|\xcf\xf0\xe8\xec\xe5\xf0|1|\r\n";
        const QString folder = f.makeCollection(QStringLiteral("Дом"), tree);
        f.open(folder);
        QCOMPARE(collectionModel().nodeCount(), 2);
        const QString copy = folder + QStringLiteral("/SpisTree.txt.damaged");
        QCOMPARE(lastMessage(f), QStringLiteral("строка 2: текст не в кодировке UTF-8\n")
                                                  + QStringLiteral("Файл дерева сохранён без изменений как ")
                                                  + QDir::toNativeSeparators(copy));
        // The edit gives the tree something to write when the window closes. Without it the last
        // check could not tell a rewritten file from an untouched one.
        editTree(TreeCommand::NewSection);
        mainWindow()->close();
        QCOMPARE(f.read(copy), tree);
        // These three bytes are U+FFFD in UTF-8. Finding them proves that the rewrite did lose the
        // original name, which now survives only in the copy.
        QVERIFY(f.treeFile(folder).contains("\xef\xbf\xbd"));
    }

    void plainTextNotInUtf8IsKeptBeforeItIsRewritten()
    {
        StoreFixture f;
        const QByteArray bytes = "@&|Arial|10|0|clBlack\r\nok\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n";
        const QString folder = collectionWithData(f, QStringLiteral("MSab12"), bytes);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        const QString copy = folder + QStringLiteral("/Res/MSab12.damaged");
        QCOMPARE(lastMessage(f),
                 kDamaged + QStringLiteral("строка 3: текст не в кодировке UTF-8\n") + kKept + QDir::toNativeSeparators(copy));
        QVERIFY(workspace().plainViewer()->isVisible());
        QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("ok\n") + QString(6, QChar(0xFFFD)));
        workspace().plainViewer()->appendPlainText(QStringLiteral("ещё"));
        // Leaving the node saves the edited text over the damaged file.
        f.select(QStringLiteral("0/1"));
        QVERIFY(f.read(folder + QStringLiteral("/Res/MSab12")).endsWith("\r\nещё\r\n"));
        QCOMPARE(f.read(copy), bytes);
    }

    // What is not shown in the pane is not in its file after the next save of an edit; a save
    // with none leaves the file whole.
    void picturesNotLoaded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("message");
        const QByteArray two = writePictureRecords(pictures(2));
        // 130 records against room for 127 leave 3 unloaded. Nothing is corrupt, yet a copy is
        // still due, because saving the pane would drop those three.
        QTest::newRow("more than the pane holds")
            << writePictureRecords(pictures(130)) << 127
            << QStringLiteral("Рисунков в файле больше, чем вмещает столбец (127). Не загружено рисунков: 3");
        QTest::newRow("damage after two pictures")
            << two + "\x05\x00" << 2
            << kDamaged + QStringLiteral("рисунок 3 (байт %1): длина описания рисунка обрезана").arg(two.size());
        // 20000 × 20000 is 400 million points, four times the limit. The two good records after
        // the huge one are not loaded either, so the pane shows 2. The position reported lies 259
        // bytes into the third record, while a cut description is reported at the start of its
        // record.
        QTest::newRow("a picture over the pixel limit")
            << two + hugePictureRecord() + two << 2
            << kDamaged
                   + QStringLiteral("рисунок 3 (байт %1): размер 20000 × 20000 точек больше допустимых 100 млн точек")
                         .arg(two.size() + 4 + 255);
    }

    void picturesNotLoaded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, shown);
        QFETCH(QString, message);
        StoreFixture f;
        const QString folder = collectionWithData(f, QStringLiteral("IMab12"), bytes);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QCOMPARE(workspace().imagePane()->count(), shown);
        const QString copy = folder + QStringLiteral("/Res/IMab12.damaged");
        QCOMPARE(lastMessage(f), message + QLatin1Char('\n') + kKept + QDir::toNativeSeparators(copy));
        // Nothing has been edited yet, so this save must leave the file byte for byte as it was,
        // with the records the pane does not show.
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        QCOMPARE(f.read(folder + QStringLiteral("/Res/IMab12")), bytes);
        // Marks the pane as edited without touching a picture, so the next save writes just what
        // is shown: in the first row the file goes from 130 records to 127.
        workspace().markDataChanged(workspace().imagePane());
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        QCOMPARE(readPictureRecords(f.read(folder + QStringLiteral("/Res/IMab12"))).records.size(), shown);
        QCOMPARE(f.read(copy), bytes);
    }

    // Each damaged version gets a copy of its own; the same bytes again find their copy.
    void earlierCopiesAreNeverOverwritten()
    {
        StoreFixture f;
        const QByteArray tree = "R|0|Раздел|0|\r\nP|1|\xcf\xeb\xee\xf5\xee\xe9|1|\r\nP|1|После|1|\r\n";
        const QString folder = f.makeCollection(QStringLiteral("Дом"), tree);
        const QString stale = folder + QStringLiteral("/SpisTree.txt.damaged");
        // Takes the plain ".damaged" name with other bytes, which forces the new copy to the next
        // free name, ending in ".1".
        write(stale, "an older damaged tree");
        const QString copy = stale + QStringLiteral(".1");
        const QString told = QStringLiteral("Файл дерева сохранён без изменений как ") + QDir::toNativeSeparators(copy);
        // The first opening creates the ".1" copy. The second finds the same bytes there and must
        // name it again, so no ".2" may appear.
        for (int opening = 0; opening < 2; ++opening) {
            f.open(folder);
            QVERIFY(lastMessage(f).endsWith(QLatin1Char('\n') + told));
            QCOMPARE(f.read(stale), QByteArray("an older damaged tree"));
            QCOMPARE(f.read(copy), tree);
            QVERIFY(!QFileInfo::exists(stale + QStringLiteral(".2")));
        }
    }

    void aDamagedFileThatCannotBeKeptIsNeverWrittenOver_data()
    {
        QTest::addColumn<bool>("treeFile");
        QTest::newRow("tree file") << true;
        QTest::newRow("plain-text file") << false;
    }

    void aDamagedFileThatCannotBeKeptIsNeverWrittenOver()
    {
        QFETCH(bool, treeFile);
        StoreFixture f;
        const QString failed = QStringLiteral("Не удалось сохранить копию повреждённого файла, он не будет перезаписан: ");
        if (treeFile) {
            const QByteArray tree = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\nP|1|\xcf\xeb\xee\xf5\xee\xe9|1|\r\n";
            const QString folder = f.makeCollection(QStringLiteral("Дом"), QByteArray());
            const QString name = nameWithoutRoomForACopy(folder, QStringLiteral("Tree"));
            QVERIFY(!name.isEmpty());
            const QString path = folder + QLatin1Char('/') + name;
            write(path, tree);
            // The name has to be set before the collection is opened, or the default tree file,
            // left empty above, would be read instead.
            collectionDocument().setTreeFileName(name);
            f.open(folder);
            QCOMPARE(collectionModel().nodeCount(), 3);
            QVERIFY(lastMessage(f).contains(QLatin1Char('\n') + failed + QDir::toNativeSeparators(path)));
            editTree(TreeCommand::NewSection);
            // An explicit write must report failure and repeat the warning. Closing the window
            // afterwards is a second chance to overwrite the file, and it must leave the bytes
            // alone too.
            QVERIFY(!mainWindow()->reports().writeTreeFile());
            QCOMPARE(lastMessage(f), failed + QDir::toNativeSeparators(path));
            mainWindow()->close();
            QCOMPARE(f.read(path), tree);
        } else {
            const QByteArray bytes = "@&|Arial|10|0|clBlack\r\n\xcf\xf0\xe8\r\n";
            // The tree row contains the file name, so the name must be known before the collection
            // is made. The probe therefore runs in the fixture's root folder.
            const QString name = nameWithoutRoomForACopy(f.root(), QStringLiteral("MS"));
            QVERIFY(!name.isEmpty());
            const QString folder = collectionWithData(f, name, bytes);
            const QString path = folder + QStringLiteral("/Res/") + name;
            f.open(folder);
            f.select(QStringLiteral("0/0"));
            QVERIFY(lastMessage(f).contains(QLatin1Char('\n') + failed + QDir::toNativeSeparators(path)));
            workspace().plainViewer()->appendPlainText(QStringLiteral("правка"));
            f.select(QStringLiteral("0/1"));
            QCOMPARE(f.read(path), bytes);
            // The edit goes to a file of its own, and the tree names it.
            const QString ref = f.node(QStringLiteral("0/0"))->data()->data_ref;
            // "MS@" and a name of six characters make 9, while the old reference had 3 + 248 =
            // 251. The length thus proves a fresh name, and mid(3) below strips the prefix to get
            // the file name.
            QVERIFY(ref.startsWith(QLatin1String("MS@MS")) && ref.size() == 9);
            QVERIFY(f.read(folder + QStringLiteral("/Res/") + ref.mid(3)).endsWith("\r\nправка\r\n"));
            QVERIFY(f.treeFile(folder).contains(ref.toUtf8()));
        }
    }

    // A value that does not convert is said, and the text is kept.
    void conversionErrorsAreShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("font size") << QStringLiteral("MSab12") << QByteArray("@&|Arial|big|0|clBlack\r\nтекст\r\n");
        QTest::newRow("font colour") << QStringLiteral("MSab12") << QByteArray("@&|Arial|10|0|clNoSuch\r\nтекст\r\n");
        QList<PictureRecord> records = pictures(1);
        records[0].text = QStringLiteral("текст");
        records[0].textFont = QStringLiteral("Arial@ten@clBlack@0");
        QTest::newRow("font of a text on a picture") << QStringLiteral("IMab12") << writePictureRecords(records);
    }

    void conversionErrorsAreShown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        StoreFixture f;
        f.open(collectionWithData(f, name, bytes));
        f.select(QStringLiteral("0/0"));
        // Comparing the whole list also shows that no copy is announced: a bad font value is
        // reported once and is not treated as damage to the file.
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Ошибка преобразования данных")});
        if (name.startsWith(QLatin1String("MS")))
            QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("текст"));
        else
            QCOMPARE(workspace().imagePane()->imageText(0), QStringLiteral("текст"));
    }

    // A file cut short, as one half synced is, counts as damaged as much as one that is wrong
    // inside: what was not read would be lost at the next save.
    void formattedTextDamageIsKeptBeforeItIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cut after the text") << QByteArray("{\\rtf1 start") << QStringLiteral("файл кончается внутри незакрытой группы")
                                            << QStringLiteral("start");
        QTest::newRow("cut in the font table") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Ari")
                                               << QStringLiteral("файл кончается внутри незакрытой группы") << QString();
        // The \bin word promises 999999999 bytes of raw data, but only a few follow. The text
        // before it is kept, including the space that separates it from the control word.
        QTest::newRow("binary data past the end") << QByteArray("{\\rtf1 findme \\bin999999999 abc}")
                                                  << QStringLiteral("двоичные данные выходят за конец файла")
                                                  << QStringLiteral("findme ");
    }

    void formattedTextDamageIsKeptBeforeItIsRewritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QFETCH(QString, shown);
        StoreFixture f;
        const QString folder = collectionWithData(f, QStringLiteral("MRab12"), bytes);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        const QString copy = folder + QStringLiteral("/Res/MRab12.damaged");
        QCOMPARE(f.dialogs.messages(), QStringList{kDamaged + problem + QLatin1Char('\n') + kKept + QDir::toNativeSeparators(copy)});
        QCOMPARE(workspace().richViewer()->toPlainText(), shown);
        // A cursor built on a document stands at its start, so the text is inserted there. This is
        // the edit that makes leaving the node rewrite the file.
        QTextCursor(workspace().richViewer()->document()).insertText(QStringLiteral("ещё "));
        f.select(QStringLiteral("0/1"));
        QCOMPARE(f.read(copy), bytes);
        const QByteArray saved = f.read(folder + QStringLiteral("/Res/MRab12"));
        QVERIFY(saved.startsWith("{\\rtf1") && saved != bytes);
    }

    // Unusual but whole: nothing is said and nothing is copied.
    void completeFormattedTextIsNotDamaged()
    {
        StoreFixture f;
        // The explicit length of 13 keeps the final zero byte, at which a plain C string would
        // end. The group is closed before the extra brace, the line break and the zero, so nothing
        // readable is missing.
        const QString folder = collectionWithData(f, QStringLiteral("MRab12"), QByteArray("{\\rtf1 a}}\r\n\0", 13));
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QCOMPARE(f.dialogs.messages(), QStringList());
        QCOMPARE(workspace().richViewer()->toPlainText(), QStringLiteral("a"));
        // The listing of the whole folder shows that no ".damaged" file was created under any
        // name.
        QCOMPARE(QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files), QStringList{QStringLiteral("MRab12")});
    }
};

PRAMO_QTEST_MAIN(DamagedFilesTest)
#include "tst_damaged_files.moc"
