/*
 * Follows the file records of one collection through reading, saving, deleting and undoing. One
 * test walks through these states in order, and each step relies on the files and the selection
 * the last one left. After each step the record is compared with the bytes and the modification
 * time on disk.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "model/document/collection_document.h"
#include "model/tree_node.h"
#include "pictures/picture_records.h"
#include "store/tree_undo.h"
#include "texts/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

// The document keeps, for every data file the program read or wrote, what it holds, so that a
// change made by someone else can be told from the program's own.
namespace {

// One section with two nodes, so 0/0 is the text node and 0/1 the picture node. The name after @
// is the node's data file in Res.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\nP|1|Рисунки|4|IM@IMcd34\r\n";
const QByteArray kText = "@&|Arial|10|0|clBlack\r\nтекст узла\r\n";

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The record says what the file holds now.
bool recordsTheFile(const QString &path, const QByteArray &bytes)
{
    // A missing record counts as false. The content is not read here, only the time, so the caller
    // must pass the bytes the file really holds.
    const std::optional<FileRecord> record = collectionDocument().fileRecord(path);
    return record && record->size == bytes.size() && record->hash == FileRecord::hashOf(bytes)
        && record->modified == QFileInfo(path).lastModified();
}

} // namespace

class FileRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    void dataFilesAreRecordedAsReadAndAsEachSaveWroteThem()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        const QString pictures = folder + QStringLiteral("/Res/IMcd34");
        write(text, kText);
        write(pictures, writePictureRecords({}));
        f.open(folder);
        QVERIFY(recordsTheFile(folder + QStringLiteral("/SpisTree.txt"), kTree));
        // Opening reads the tree file only; a node's data file gets its record when the node is
        // selected.
        QVERIFY(!collectionDocument().fileRecord(text));

        f.select(QStringLiteral("0/0"));
        QVERIFY(recordsTheFile(text, kText));
        // Two rounds, because the second save has to replace the record the first one left.
        for (const QString &more : {QStringLiteral(" и ещё"), QStringLiteral(" и ещё больше")}) {
            workspace().plainViewer()->setPlainText(workspace().plainViewer()->toPlainText() + more);
            workspace().markDataChanged(workspace().plainViewer());
            QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
            QVERIFY(f.read(text).contains(more.toUtf8()));
            // The expected bytes are read back from the disk, so the record is held against what
            // the save really wrote.
            QVERIFY(recordsTheFile(text, f.read(text)));
        }

        f.select(QStringLiteral("0/1"));
        QVERIFY(recordsTheFile(pictures, writePictureRecords({})));

        // A file the program removed has no record; one it wrote back has.
        f.select(QStringLiteral("0/0"));
        // Taken before the deletion, which removes the file; undo has to bring back these same
        // bytes.
        const QByteArray saved = f.read(text);
        // Queued beforehand for the question the deletion asks.
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        QVERIFY(!collectionDocument().fileRecord(text));
        mainWindow()->treeUndo().undo();
        QVERIFY(recordsTheFile(text, saved));
    }
};

PRAMO_QTEST_MAIN(FileRecordsTest)
#include "tst_file_records.moc"
