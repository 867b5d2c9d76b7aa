#include "model/document/collection_document.h"
#include "model/document/document_command.h"
#include "model/document/tree_edits.h"
#include "model/tree_node.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kTree = "R|0|Дом|0|\r\nP|1|Заметка|2|MS@\r\n";

struct Collection {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/Дом");
    QString treeFile = folder + QStringLiteral("/SpisTree.txt");

    Collection()
    {
        QDir().mkpath(folder + QStringLiteral("/Res"));
        QFile file(treeFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(kTree);
    }
    QByteArray onDisk() const
    {
        QFile file(treeFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A rename as a step of the history, as every edit of a document's tree is.
class RenameStep : public DocumentCommand {
public:
    RenameStep(TreeNode *node, const QString &caption) : m_node(node), m_caption(caption) {}
    void redo() override { edits().rename(m_node, m_caption); }
    void undo() override {}

private:
    TreeNode *m_node;
    QString m_caption;
};

// The record says what the file holds now.
void expectRecordOfFile(const CollectionDocument &document, const QString &path, const QByteArray &bytes)
{
    const std::optional<FileRecord> record = document.fileRecord(path);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->size, bytes.size());
    EXPECT_EQ(record->hash, FileRecord::hashOf(bytes));
    EXPECT_EQ(record->modified, QFileInfo(path).lastModified());
}

} // namespace

TEST(CollectionDocumentFiles, RecordsTheTreeFileAsReadAndAsEachSaveWroteIt)
{
    Collection c;
    CollectionDocument document;
    document.open(c.folder);
    EXPECT_FALSE(document.fileRecord(c.treeFile));
    ASSERT_TRUE(document.readTree().ok());
    expectRecordOfFile(document, c.treeFile, kTree);

    for (const QString &caption : {QStringLiteral("Первый"), QStringLiteral("Второй, подлиннее")}) {
        const std::optional<FileRecord> before = document.fileRecord(c.treeFile);
        document.push(new RenameStep(document.model().section(0), caption));
        ASSERT_TRUE(document.saveTree().written);
        expectRecordOfFile(document, c.treeFile, c.onDisk());
        EXPECT_NE(*document.fileRecord(c.treeFile), *before);
    }

    // Another collection starts with no record of the one before.
    Collection other;
    document.open(other.folder);
    EXPECT_FALSE(document.fileRecord(c.treeFile));
}

// A tree read a piece at a time is recorded whole, also when a malformed line stopped the read
// of its nodes early.
TEST(CollectionDocumentFiles, RecordsABigTreeFileWholeAlsoPastAMalformedLine)
{
    QByteArray big = "R|0|Дом|0|\r\n";
    while (big.size() < 3 * (1 << 18))
        big += "P|1|Заметка с длинным названием|2|MS@\r\n";
    for (const QByteArray &bytes : {big, big + "P|7|Без родителя|2|\r\n" + big}) {
        Collection c;
        {
            QFile file(c.treeFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        CollectionDocument document;
        document.open(c.folder);
        document.readTree();
        expectRecordOfFile(document, c.treeFile, bytes);
    }
}

TEST(CollectionDocumentFiles, ADataFileNameKeepsTheTreeModifiedUntilItIsWritten)
{
    Collection c;
    CollectionDocument document;
    document.open(c.folder);
    ASSERT_TRUE(document.readTree().ok());
    EXPECT_FALSE(document.isModified());
    ASSERT_TRUE(document.setDataFileName(document.model().section(0)->child(0), QStringLiteral("MSab12")));
    EXPECT_TRUE(document.isTreeModified());
    ASSERT_TRUE(document.saveTree().written);
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(c.onDisk().contains("MS@MSab12"));
}

// Bytes that are what the program read are no news: nothing is written over a file someone else
// changed meanwhile, nor copied aside, and that file's later edits still count as theirs.
TEST(CollectionDocumentFiles, NeverWritesWhatItReadOverAnOutsideChange)
{
    enum class After { Nothing, ChangedOutside, Removed };
    const struct {
        const char *name;
        After after;
        QByteArray left; // in the file afterwards
    } cases[] = {
        {"untouched", After::Nothing, kTree},
        {"changed outside", After::ChangedOutside, kTree + "P|1|Чужая|2|MS@\r\n"},
        {"removed", After::Removed, kTree},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Collection collection;
        CollectionDocument document;
        document.open(collection.folder);
        ASSERT_TRUE(document.readTree().ok());
        if (c.after == After::ChangedOutside) {
            QFile file(collection.treeFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.left);
        } else if (c.after == After::Removed) {
            ASSERT_TRUE(QFile::remove(collection.treeFile));
        }

        const FileReplace replace = document.replaceFile(collection.treeFile, kTree);
        EXPECT_TRUE(replace.replaced());
        EXPECT_EQ(collection.onDisk(), c.left);
        EXPECT_EQ(QDir(collection.folder).entryList(QDir::Files), QStringList{QStringLiteral("SpisTree.txt")});
        if (c.after == After::ChangedOutside) {
            EXPECT_FALSE(document.fileRecord(collection.treeFile)->heldBy(collection.treeFile));
            EXPECT_FALSE(document.replaceFile(collection.treeFile, kTree + "P|1|Моя|2|MS@\r\n").replaced());
            EXPECT_EQ(collection.onDisk(), c.left);
        }
    }
}

// A damaged file is copied aside where the collection may change files; one that cannot be is
// never written over.
TEST(CollectionDocumentFiles, KeepsADamagedFileAsideOrNeverWritesOverIt)
{
    Collection c;
    CollectionDocument document;
    document.open(c.folder);
    const DamagedCopy kept = document.keepDamagedFile(c.treeFile);
    EXPECT_TRUE(kept.kept());
    EXPECT_TRUE(QFileInfo(kept.path).isFile());
    EXPECT_TRUE(document.mayWriteOver(c.treeFile));

    const QString outside = c.dir.path() + QStringLiteral("/elsewhere.txt");
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(document.keepDamagedFile(outside).kept());
    EXPECT_FALSE(document.mayWriteOver(outside));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral(".damaged")));
}

// A caption typed in a view with no caption editor to make it a step would change the tree
// behind the history's back.
TEST(CollectionDocumentTree, ACaptionTypedWithoutACaptionEditorChangesNothing)
{
    Collection c;
    CollectionDocument document;
    document.open(c.folder);
    ASSERT_TRUE(document.readTree().ok());
    CollectionModel &model = document.model();
    const QModelIndex first = model.index(0, 0);
    EXPECT_FALSE(model.setData(first, QStringLiteral("Другое")));
    EXPECT_EQ(model.data(first, Qt::EditRole).toString(), QStringLiteral("Дом"));
    EXPECT_FALSE(document.isModified());
}
