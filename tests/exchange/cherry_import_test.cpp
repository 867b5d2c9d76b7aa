/*
 * Tests the import of CherryTree documents into a new collection folder, through the library call
 * and through the command line. The good samples go in as XML and as SQLite and must give the same
 * tree, notes and formats; the bad ones must give their kind of error and leave no folder behind.
 * Results are read back from disk, by sample::describe for the shape and by the export reader for
 * the rich text. Further tests cover the collection list, a document nested too deeply and one
 * whose nodes are each other's father. Making that last one needs the sqlite3 command.
 */
#include "exchange/sample_collection.h"

#include "cli/cli_run.h"
#include "common/test_env.h"
#include "exchange/cherry_import.h"
#include "exchange/export_source.h"
#include "exchange/node_content.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finds the first run whose text is exactly this one, spaces included, or returns nullptr. The
// pointer leads into doc, so it holds only as long as doc lives and is not changed.
const RtfDocument::Run *runWith(const RtfDocument &doc, const QString &text)
{
    for (const RtfDocument::Paragraph &p : doc.paragraphs) {
        for (const RtfDocument::Run &r : p.runs) {
            if (r.text == text)
                return &r;
        }
    }
    return nullptr;
}

class CherryImportTest : public ::testing::TestWithParam<const char *> {};

// Runs once for the XML file and once for the SQLite file against one set of expected values, so
// the two samples must keep the same content.
TEST_P(CherryImportTest, CarriesTheTreeTextsFormatsAndPicturesAndSaysWhatItCouldNot)
{
    const QString source = testenv::dataPath(QStringLiteral("cherrytree/") + QString::fromLatin1(GetParam()));
    // Kept to show at the end that the import did not write to the source.
    const QByteArray before = bytesOf(source);
    QTemporaryDir dir;
    // The path is only named and not created, because an import into a folder that exists is
    // refused.
    const QString out = dir.filePath(QStringLiteral("new"));
    const ImportResult result = importCherryTree(source, out);
    ASSERT_FALSE(result.error.isSet()) << result.error.english().toStdString();

    QStringList shape;
    // Keeps the first three fields, the indented caption, the type and the content, and drops
    // whatever describe() adds after them.
    for (const QString &d : sample::describe(out))
        shape.append(d.section(QLatin1Char('|'), 0, 2));
    // The indent shows the depth. A node with content becomes a line without a type and, below it,
    // a line of the same caption that holds the text, if it has children or stands at the top, as
    // "Лист наверху" does. The pictures of a node get a line of their own next to its text. A bar
    // in a caption comes back as a broken bar, since the bar separates the fields of a tree file.
    EXPECT_EQ(shape, (QStringList{
                         QStringLiteral("Богатый|"),
                         QStringLiteral("  Богатый|MR|Обычный жирный курсив\nподчёркнутый зачёркнутый\nкрасный Большой"),
                         QStringLiteral("  Богатый — картинки|IM|2x1  ffff0000,ff0000ff,"),
                         QStringLiteral("  Простой|MS|строка 1\nстрока 2"),
                         QStringLiteral("  Код|MS|def f():\n    return 1"),
                         QStringLiteral("Объекты|"),
                         QStringLiteral("  Объекты|MR|До таблицы\nA\tB\n1\t2\nПосле таблицы сайт (https://example.org) и "
                                        "узел\nКонец\nprint(1)"),
                         QStringLiteral("Только дети|"),
                         QStringLiteral("  Глубже|"),
                         QStringLiteral("    Глубже|MR|текст с детьми"),
                         QStringLiteral("    a¦b|MS|лист"),
                         QStringLiteral("Лист наверху|"),
                         QStringLiteral("  Лист наверху|MR|один"),
                     }));

    QStringList notes;
    for (const ExchangeNote &n : result.notes)
        notes.append(n.english());
    // The list is compared in order. A note starts with the captions from the top down to its
    // node, joined by slashes, as in the last one, which also shows the changed caption beside the
    // old one.
    EXPECT_EQ(notes, (QStringList{
                         QStringLiteral("Объекты: the anchor \"якорь\" left out"),
                         QStringLiteral("Объекты: a table kept as plain text"),
                         QStringLiteral("Объекты: a link kept as its text, it led to https://example.org"),
                         QStringLiteral("Объекты: a link kept as its text, it led to node 2"),
                         QStringLiteral("Объекты: a code box kept as plain text"),
                         QStringLiteral("Объекты: the embedded file \"report.pdf\" left out"),
                         QStringLiteral("Только дети/Глубже/a¦b: the caption \"a|b\" held characters a tree file cannot carry"),
                     }));

    // The formats of the rich text, read back from the node's RTF.
    ExchangeError error;
    QString damage;
    const ExportSource tree = readExportSource(out, QStringLiteral("SpisTree.txt"), &error, &damage);
    ExchangeNotes none;
    const RtfDocument doc = readNodeContent(out, tree.lines[1].dataRef, {}, none).formatted;
    // These have to be found before the checks below follow the pointers: runWith gives nullptr
    // when a text was split into other runs.
    ASSERT_TRUE(runWith(doc, QStringLiteral("жирный")) && runWith(doc, QStringLiteral("курсив"))
                && runWith(doc, QStringLiteral("подчёркнутый")) && runWith(doc, QStringLiteral("зачёркнутый"))
                && runWith(doc, QStringLiteral("красный")) && runWith(doc, QStringLiteral("Большой")));
    EXPECT_TRUE(runWith(doc, QStringLiteral("жирный"))->format.bold);
    EXPECT_TRUE(runWith(doc, QStringLiteral("курсив"))->format.italic);
    EXPECT_TRUE(runWith(doc, QStringLiteral("подчёркнутый"))->format.underline);
    EXPECT_TRUE(runWith(doc, QStringLiteral("зачёркнутый"))->format.strikeOut);
    EXPECT_EQ(runWith(doc, QStringLiteral("красный"))->format.color, RtfColor(255, 0, 0));
    EXPECT_EQ(runWith(doc, QStringLiteral("Большой"))->format.pointSize, 24);
    // Paragraphs count from 0, so this is the third line, the one with the red and the large word.
    EXPECT_EQ(doc.paragraphs[2].alignment, RtfDocument::Alignment::Center);
    // The run before the bold word, with its trailing space, must stay plain: the format starts
    // where the word starts.
    EXPECT_FALSE(runWith(doc, QStringLiteral("Обычный "))->format.bold);

    EXPECT_EQ(bytesOf(source), before);
    // Nothing but the new collection, and nothing beside the document.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Res"), QStringLiteral("SpisTree.txt")}));
    // A journal left by SQLite next to the sample would show up here. A sample added to this
    // folder has to be added to the list too.
    EXPECT_EQ(QDir(testenv::dataPath(QStringLiteral("cherrytree"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("protected.ctz"), QStringLiteral("sample.ctb"), QStringLiteral("sample.ctd"),
                           QStringLiteral("sample.sql")}));
}

// The names follow the order of the values: index 0 is the XML file and anything else is called
// sqlite. A third value would need its own name, as GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Forms, CherryImportTest, ::testing::Values("sample.ctd", "sample.ctb"),
                         [](const auto &info) { return std::string(info.index == 0 ? "xml" : "sqlite"); });

// One document that must be refused. It comes either from a sample file or from bytes written on
// the spot, and folderExists makes the target folder beforehand. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores and must be unique.
struct RefusedCase {
    const char *name;
    const char *file;        // in tests/data/cherrytree, or nullptr for the bytes below
    const char *bytes;
    bool folderExists;
    ExchangeError::Kind kind;
};

// Lets GoogleTest print the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class CherryRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CherryRefusedTest, MakesNoCollection)
{
    const RefusedCase &c = GetParam();
    QTemporaryDir dir;
    QString source;
    if (c.file) {
        source = testenv::dataPath(QStringLiteral("cherrytree/") + QString::fromLatin1(c.file));
    } else {
        // The bytes get the .ctd ending whatever they hold. The file object ends with this block,
        // which closes the file before the import reads it.
        source = dir.filePath(QStringLiteral("doc.ctd"));
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    const QString out = dir.filePath(QStringLiteral("new"));
    if (c.folderExists) {
        // The folder inside stands for what a user already keeps there, and its survival is
        // checked after the import.
        ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/mine")));
    }
    const ImportResult result = importCherryTree(source, out);
    EXPECT_EQ(result.error.kind, c.kind) << result.error.english().toStdString();
    // A refusal must leave things as they were: an existing folder keeps its content, and a new
    // one is not left half made.
    if (c.folderExists)
        EXPECT_TRUE(QFileInfo(out + QStringLiteral("/mine")).isDir());
    else
        EXPECT_FALSE(QFileInfo::exists(out));
}

// The FolderExists case uses the good sample, so the folder is the one reason left to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CherryRefusedTest,
    ::testing::Values(
        RefusedCase{"Protected", "protected.ctz", nullptr, false, ExchangeError::Kind::PasswordProtected},
        RefusedCase{"CutShort", nullptr, "<?xml version=\"1.0\"?><cherrytree><node name=\"a\"><rich_text>x", false,
                    ExchangeError::Kind::NotCherryTree},
        RefusedCase{"OtherXml", nullptr, "<html></html>", false, ExchangeError::Kind::NotCherryTree},
        RefusedCase{"NotSqliteTables", nullptr, "SQLite format 3\0garbage", false, ExchangeError::Kind::NotCherryTree},
        RefusedCase{"FolderExists", "sample.ctd", nullptr, true, ExchangeError::Kind::NewFolderExists}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The list is the window's to fill; the command line fills it only when asked.
TEST(CliImport, AddsToTheCollectionListOnlyWhenAsked)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The list is looked for in this home, which keeps the test away from the list of whoever runs
    // it.
    env.insert(QStringLiteral("PRAMO_HOME"), dir.filePath(QStringLiteral("home")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
    const QString source = testenv::dataPath(QStringLiteral("cherrytree/sample.ctb"));
    const QString list = dir.filePath(QStringLiteral("home/SpisS.txt"));

    // Without the option the collection is made but the list file isn't even created.
    const CliRun quiet = runCli({QStringLiteral("import"), QStringLiteral("cherrytree"), source, dir.filePath(QStringLiteral("a"))}, env);
    EXPECT_EQ(quiet.exitCode, 1) << quiet.err; // made, with what could not come along on stderr
    EXPECT_NE(quiet.err.find("pramo-cli import: Объекты: a table kept as plain text"), std::string::npos) << quiet.err;
    EXPECT_FALSE(QFileInfo::exists(list));

    const QString b = dir.filePath(QStringLiteral("b"));
    const CliRun listed = runCli({QStringLiteral("import"), QStringLiteral("cherrytree"), source, b, QStringLiteral("--add-to-list")}, env);
    EXPECT_EQ(listed.exitCode, 1) << listed.err;
    // One line, made of an empty first field, the folder's name as the caption and its absolute
    // path. The first import, into folder a, must not have been added afterwards.
    EXPECT_EQ(bytesOf(list), ("|b|" + QFileInfo(b).absoluteFilePath() + "\r\n").toUtf8());

    // An import that makes nothing exits with 2, where 1 meant made with notes. Even with the
    // option it must add no line, so the list still holds just the one for b.
    const CliRun protectedDoc = runCli({QStringLiteral("import"), QStringLiteral("cherrytree"),
                                        testenv::dataPath(QStringLiteral("cherrytree/protected.ctz")),
                                        dir.filePath(QStringLiteral("c")), QStringLiteral("--add-to-list")}, env);
    EXPECT_EQ(protectedDoc.exitCode, 2);
    EXPECT_NE(protectedDoc.err.find("password-protected"), std::string::npos) << protectedDoc.err;
    EXPECT_EQ(bytesOf(list), ("|b|" + QFileInfo(b).absoluteFilePath() + "\r\n").toUtf8());
}

} // namespace

namespace {

// A document deeper than the program opens, and one whose fathers go round in a loop: all that
// can be opened comes in, the rest is named.
TEST(CherryImport, TakesWhatTheProgramCanOpenOfAnAwkwardTree)
{
    QTemporaryDir dir;
    QByteArray deep = "<?xml version=\"1.0\"?><cherrytree>";
    // 1005 nodes, each inside the one before. The first 1000 levels come in, and the remaining
    // five form a single chain, for which the note expected below counts 1: the node where the
    // branch was cut, not those under it.
    for (int i = 0; i < 1005; ++i)
        deep += "<node name=\"n\" prog_lang=\"plain-text\">";
    deep += "<rich_text>x</rich_text>";
    for (int i = 0; i < 1005; ++i)
        deep += "</node>";
    deep += "</cherrytree>";
    const QString deepFile = dir.filePath(QStringLiteral("deep.ctd"));
    QFile f(deepFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(deep);
    // Closed here so that all bytes are in the file before the import opens it.
    f.close();
    const ImportResult result = importCherryTree(deepFile, dir.filePath(QStringLiteral("deep")));
    ASSERT_FALSE(result.error.isSet()) << result.error.english().toStdString();
    EXPECT_EQ(result.nodes, 1000);
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_EQ(result.notes.first().english(),
              QStringLiteral("1 nodes below the deepest level the program opens left out"));

    // a -> b -> a: neither has a top; both still come in.
    const QString loopFile = dir.filePath(QStringLiteral("loop.ctb"));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {loopFile});
    ASSERT_TRUE(sqlite.waitForStarted());
    QFile schema(testenv::dataPath(QStringLiteral("cherrytree/sample.sql")));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QByteArray sql;
    // Takes over the tables of the sample without its rows. It works line by line, so a CREATE
    // statement in sample.sql has to stay on one line.
    for (const QByteArray &line : schema.readAll().split('\n')) {
        if (line.startsWith("CREATE"))
            sql += line + '\n';
    }
    // Two nodes, and two rows in children that put 1 under 2 and 2 under 1. No row names a top
    // node.
    sql += "INSERT INTO node VALUES (1, 'a', 'text a', 'plain-text', '', 0, 0, 0, 0, 0, 1, 0, 0);\n"
           "INSERT INTO node VALUES (2, 'b', 'text b', 'plain-text', '', 0, 0, 0, 0, 0, 2, 0, 0);\n"
           "INSERT INTO children VALUES (1, 2, 1);\nINSERT INTO children VALUES (2, 1, 1);\n";
    sqlite.write(sql);
    // sqlite3 reads its input to the end before it exits, so without this the wait below would run
    // into its time limit.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished());
    const QString out = dir.filePath(QStringLiteral("loop"));
    const ImportResult loop = importCherryTree(loopFile, out);
    ASSERT_FALSE(loop.error.isSet()) << loop.error.english().toStdString();
    QStringList shape;
    for (const QString &d : sample::describe(out))
        shape.append(d.section(QLatin1Char('|'), 0, 2));
    // The loop is opened at a, which becomes the top with its own text below it. Then comes b, and
    // a is not repeated under b.
    EXPECT_EQ(shape, (QStringList{QStringLiteral("a|"), QStringLiteral("  a|MS|text a"), QStringLiteral("  b|MS|text b")}));
}

} // namespace
