/*
 * Opens a collection on a tiny disk, makes one text edit and one tree edit, fills the disk, and
 * then tries a node save, a tree save and closing the window. State carries over from step to
 * step: the failed saves must leave both edits pending, because closing tries them again and the
 * last step writes them once there is room. The messages are cleared before each step, so each
 * check sees that step's messages alone.
 */
#include "qtest_main.h"
#include "helpers/test_window.h"
#include "store/tree_undo.h"

#include "helpers/store_fixture.h"

#include "formats/tree_file.h"
#include "model/collection_model.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

// A full disk under the open collection: every save says so, with the cause, and names its file;
// the old file stays whole, and the edit stays in memory.
namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Узел|2|MS@MSab12\r\nP|1|Другой|1|\r\n";
const QByteArray kText = "@&|Arial|10|0|clBlack\r\nстарый текст\r\n";
// The start of the message; the tests add the file's path in native form and compare the whole
// text.
const QString kWriteFailed = QStringLiteral("Ошибка при записи на диск! Причина: нет места на диске.\nФайл: ");

// A small tmpfs of the test's own, when the test may mount one.
class SmallDisk {
public:
    // m_mounted is true only if the temporary folder was made and mount ended with exit code 0, so
    // a missing mount program or missing rights both lead to a skip.
    SmallDisk()
    {
        m_mounted = m_dir.isValid()
            && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                            QStringLiteral("-o"), QStringLiteral("size=1m"),
                                                            QStringLiteral("tmpfs"), m_dir.path()})
                == 0;
    }
    // The destructor's body runs before m_dir is destroyed, so the disk is unmounted before
    // QTemporaryDir removes the folder.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Takes every free block, so that the next write of any size fails.
    void fill() const
    {
        // The name matters to the test, which deletes this file later to make room again.
        QFile filler(QDir(m_dir.path()).filePath(QStringLiteral("filler")));
        // Unbuffered, so that a write reports the full disk at once instead of leaving the bytes
        // in QFile's buffer.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        // Ends at the first short or failed write. With 4096-byte blocks on 1 MiB that is after
        // 256 rounds at most.
        while (filler.write(block) == block.size()) {
        }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The file is flushed and closed when f goes out of scope, so the bytes are on the disk before the
// collection is opened.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    // The messages are compared with literal strings, so the default texts have to be loaded
    // first.
    void initTestCase() { texts::loadDefaultTexts(); }

    void everySaveSaysSoAndKeepsTheOldFile()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("This test mounts a 1 MiB tmpfs, which needs root (CAP_SYS_ADMIN)");
        const QString folder = disk.path() + QStringLiteral("/Дом");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Res")));
        const QString treeFile = folder + QStringLiteral("/SpisTree.txt");
        const QString dataFile = folder + QStringLiteral("/Res/MSab12");
        write(treeFile, kTree);
        write(dataFile, kText);

        // Declared after disk and so destroyed before it, while the tmpfs is still mounted.
        StoreFixture f;
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QPlainTextEdit *viewer = workspace().plainViewer();
        viewer->setFocus();
        // The typed text must follow the old one, giving "старый текст edit", which later checks
        // expect.
        viewer->moveCursor(QTextCursor::End);
        QTest::keyClicks(viewer, QStringLiteral(" edit"));
        // Both edits are made while there is still room; the disk is filled only afterwards, so it
        // is the saves that fail.
        QVERIFY(mainWindow()->treeUndo().addSection());
        disk.fill();

        // A node save.
        f.dialogs.clear();
        QVERIFY(!mainWindow()->nodeData().saveSelectedNodeData(false));
        QCOMPARE(f.dialogs.messages(), QStringList{kWriteFailed + QDir::toNativeSeparators(dataFile)});
        QCOMPARE(f.read(dataFile), kText);
        QVERIFY(collectionDocument().hasPendingData());

        // A tree save.
        f.dialogs.clear();
        QVERIFY(!mainWindow()->reports().writeTreeFile());
        QCOMPARE(f.dialogs.messages(), QStringList{kWriteFailed + QDir::toNativeSeparators(treeFile)});
        QCOMPARE(f.read(treeFile), kTree);
        QVERIFY(collectionDocument().isTreeModified());

        // Closing: both failures are said, and the user may stay with the edits.
        f.dialogs.clear();
        // Answers the question whether to close without saving; No keeps the window open, so
        // close() returns false.
        f.dialogs.answer(false);
        QVERIFY(!f.window->close());
        // One message for the data file and one for the tree file: the first failure must not keep
        // the second save from being tried.
        QCOMPARE(f.dialogs.messages().size(), 2);
        QCOMPARE(f.dialogs.asked().back().text,
                 QStringLiteral("Изменения не удалось сохранить. Закрыть без сохранения? Ответ «Нет» оставит всё открытым: "
                                "сборник можно сохранить в другом месте командой «Сохранить сборник(как)»."));
        QCOMPARE(f.read(dataFile), kText);
        QCOMPARE(f.read(treeFile), kTree);
        QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("старый текст edit"));
        // The section from the file and the added one, which exists only in memory so far.
        QCOMPARE(collectionModel().sectionCount(), 2);
        // A failed save must leave no partly written file beside the old one.
        QCOMPARE(QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files), QStringList{QStringLiteral("MSab12")});

        // Room again: the edits are written, and the window may go.
        QVERIFY(QFile::remove(disk.path() + QStringLiteral("/filler")));
        f.dialogs.clear();
        QVERIFY(f.window->close());
        QVERIFY(f.read(dataFile).endsWith("старый текст edit\r\n"));
        // The three lines of kTree and the added section.
        QCOMPARE(TreeFile::read(f.read(treeFile)).lines.size(), size_t(4));
    }
};

PRAMO_QTEST_MAIN(FullDiskTest)
#include "tst_full_disk.moc"
