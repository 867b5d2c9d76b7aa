/*
 * Tests the Markdown export and import, separately and as a pair. The round trip sends a
 * collection out and back through the command line and compares descriptions of the two
 * collections, so it depends on the writer escaping whatever the reader would take for markup.
 * Another test pins the exact folder layout and note text of an export. The last one imports a
 * folder of notes that did not come from the export, and checks the resulting tree, the notes
 * about what was left out, and that the source stays untouched.
 */
#include "exchange/sample_collection.h"

#include "cli/cli_run.h"
#include "exchange/export_source.h"
#include "exchange/markdown_export.h"
#include "exchange/markdown_import.h"
#include "exchange/markdown_reader.h"
#include "exchange/markdown_text.h"
#include "exchange/node_content.h"
#include "exchange/picture_files.h"
#include "formats/rtf_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds paragraphs whose text or formatting would change if written to Markdown as it stands:
// characters that look like markup, emphasis next to spaces or letters, and empty paragraphs.
RtfDocument awkwardDocument()
{
    using sample::run;
    RtfDocument doc;
    const auto para = [&](QList<RtfDocument::Run> runs) {
        RtfDocument::Paragraph p;
        p.runs = std::move(runs);
        doc.paragraphs.append(p);
    };
    RtfDocument::Run struck = run(QStringLiteral("зачёркнуто"));
    struck.format.strikeOut = true;
    para({run(QStringLiteral("# не заголовок * _ ` [x](y) <b> &amp; | ~ \\"))});
    // Emphasis marks do not open before a space, and here the formatted run begins with one. It
    // also ends right against a plain word, with no space to mark the border.
    para({run(QStringLiteral("1. не список")), run(QStringLiteral(" жирный курсив"), true, true), run(QStringLiteral("обычный"))});
    // Markdown treats several blank lines as one, so two empty paragraphs in a row are lost unless
    // the writer marks them in some way.
    para({});
    para({});
    // Four leading spaces would start a code block, and spaces at the end of a line are dropped or
    // read as a line break.
    para({run(QStringLiteral("    четыре пробела и хвост  ")), struck});
    // U+2028 breaks the line inside the paragraph, just where the italic run begins; that run then
    // ends in a space before the bold one.
    para({run(QStringLiteral("- дефис")), run(QStringLiteral("\u2028после разрыва "), false, true),
          run(QStringLiteral("жирное слово"), true)});
    para({});
    // Read as Markdown, this would be a rule, and the paragraph after it could pass for the
    // underline of a heading.
    para({run(QStringLiteral("---"))});
    para({run(QStringLiteral("==="))});
    return doc;
}

QList<sample::Node> roundTripCollection()
{
    QList<sample::Node> nodes = sample::mixedCollection();
    nodes.append({0, QStringLiteral("Трудное"), DataKind::None, {}});
    nodes.append({1, QStringLiteral("Разметка"), DataKind::FormattedText, sample::formatted(awkwardDocument())});
    // Plain text needs the same care as formatted text: a quote mark, a bullet after a tab, a list
    // number and two empty lines in a row must all come back as text.
    nodes.append({1, QStringLiteral("Простая разметка"), DataKind::PlainText,
                  sample::plain({QStringLiteral("> цитата"), QString(), QString(), QStringLiteral("\t* пункт"),
                                 QStringLiteral("2) второй")})});
    nodes.append({1, QStringLiteral("Разметка.md"), DataKind::None, {}});
    return nodes;
}

TEST(MarkdownRoundTrip, GivesBackTheTreeTheTextsAndThePictures)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Сборник"));
    sample::writeCollection(folder, roundTripCollection());
    const QString md = dir.filePath(QStringLiteral("md"));
    const CliRun exported = runCli({QStringLiteral("export"), QStringLiteral("markdown"), folder, md});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const QString back = dir.filePath(QStringLiteral("back"));
    const CliRun imported = runCli({QStringLiteral("import"), QStringLiteral("markdown"), md, back});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    // Neither side is a fixed text: the collection that came back is described in the same way as
    // the one sent out.
    EXPECT_EQ(sample::describe(back), sample::describe(folder));
}

TEST(MarkdownExport, WritesAFolderASectionAndANoteANodeThatReadsAsMarkdown)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("c"));
    sample::writeCollection(folder, roundTripCollection());
    const QString md = dir.filePath(QStringLiteral("md"));
    ExchangeError error;
    QString damage;
    const ExportResult result = exportMarkdown(readExportSource(folder, QStringLiteral("SpisTree.txt"), &error, &damage), md);
    ASSERT_FALSE(result.error.isSet());
    // One folder for each top-level section, plus the hidden order file.
    EXPECT_EQ(QDir(md).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".pramo-order"), QStringLiteral("_"), QStringLiteral("a_b_c______"),
                           QStringLiteral("Раздел"), QStringLiteral("Трудное")}));
    EXPECT_EQ(QDir(md + QStringLiteral("/Раздел/Папка")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Картинки 1.png"), QStringLiteral("Картинки 2.png"),
                           QStringLiteral("Картинки.md"), QStringLiteral("Пустой.md")}));
    // A subsection without data is an empty note; a caption that looks like a note's name stays
    // apart from that note.
    EXPECT_EQ(QDir(md + QStringLiteral("/Трудное")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("Простая разметка.md"), QStringLiteral("Разметка.md"),
                           QStringLiteral("Разметка.md.md")}));

    QFile formatted(md + QStringLiteral("/Раздел/Формат.md"));
    ASSERT_TRUE(formatted.open(QIODevice::ReadOnly));
    // In the file the escaped part reads \<b\>\&amp; and the single backslash after it, at the end
    // of the line, is a Markdown line break. The second line therefore stays in the same
    // paragraph.
    EXPECT_EQ(QString::fromUtf8(formatted.readAll()),
              QStringLiteral("Обычный **жирный** и *курсив*\n\nкрасный \\<b\\>\\&amp;\\\nвторая строка абзаца\n"));
    QFile pictures(md + QStringLiteral("/Раздел/Папка/Картинки.md"));
    ASSERT_TRUE(pictures.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(pictures.readAll()),
              QStringLiteral("![подпись](<Картинки 1.png>)\n\n![](<Картинки 2.png>)\n\n"));
}

// Every file below folder with its bytes, to see that a reader changed nothing.
QStringList snapshot(const QString &folder)
{
    QStringList out;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        // A folder cannot be opened as a file, so it is recorded by its path with no bytes. A
        // folder added or removed still shows up in the comparison.
        out.append(path + QLatin1Char(' ') + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString()));
    }
    // The directory iterator promises no order, so two snapshots can be compared only once sorted.
    out.sort();
    return out;
}

TEST(MarkdownImport, ReadsAFolderOfOtherNotes)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("Заметки"));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/Проект/Подпапка")));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/Пустая")));
    // Writes one file below src. The folder in its name must exist already, which is why the
    // folders are made first.
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile f(src + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(QStringLiteral("Вверху.md"), "top *note*\n");
    put(QStringLiteral("Проект/10 десятый.md"), "# Title\n\nSome **bold** and a [link](https://example.org).\n\n- one\n- two\n\n```\ncode\n```\n");
    put(QStringLiteral("Проект/9 девятый.txt"), "line one\r\nline two\r\n");
    // This note shares its name with the folder beside it. The tree below expects its text as the
    // first child of that folder, and its picture as a separate node after the text.
    put(QStringLiteral("Проект/Подпапка.md"), "text of a folder\n\n![pic](shot.png)\n");
    put(QStringLiteral("Проект/shot.png"), writePng(sample::gradient(2, 1)));
    put(QStringLiteral("Проект/Подпапка/лист.md"), "leaf\n");
    put(QStringLiteral("Проект/unused.pdf"), "%PDF");
    // From "Проект", two steps up lead out of the imported folder, and the other picture is on the
    // web. Neither is read; each gets a note, and the node stays in the tree without data.
    put(QStringLiteral("Проект/далёкая.md"), "![](../../outside.png) ![](https://example.org/a.png)\n");
    // Taken after the last file is put in place and before the import, so a difference later can
    // come only from the import.
    const QStringList before = snapshot(src);

    const QString out = dir.filePath(QStringLiteral("new"));
    const ImportResult result = importMarkdownFolder(src, out);
    ASSERT_FALSE(result.error.isSet()) << result.error.english().toStdString();
    QStringList notes;
    for (const ExchangeNote &n : result.notes)
        notes.append(n.english());
    EXPECT_EQ(notes, (QStringList{
                         QStringLiteral("Проект/далёкая: a picture could not be read: ../../outside.png"),
                         QStringLiteral("Проект/далёкая: a picture could not be read: https://example.org/a.png"),
                         QStringLiteral("the file Проект/unused.pdf left out: neither a note nor a linked picture")}));
    // Notes lying at the top of the source go under a section named after the source folder, not
    // after the new collection's folder "new".
    EXPECT_EQ(sample::describe(out).mid(0, 1), QStringList{QStringLiteral("Заметки|")});
    const QStringList tree = sample::describe(out);
    QStringList shape;
    // Keeps the first three fields, split at the bars, and drops what follows them.
    for (const QString &d : tree)
        shape.append(d.section(QLatin1Char('|'), 0, 2));
    // Numbers in names are ordered by value, so 9 comes before 10, where a plain comparison of
    // characters would put 10 first. The indent shows the depth, two spaces a level.
    EXPECT_EQ(shape, (QStringList{
                         QStringLiteral("Заметки|"),
                         QStringLiteral("  Вверху|MR|top note"),
                         QStringLiteral("Проект|"),
                         QStringLiteral("  9 девятый|MS|line one\nline two"),
                         QStringLiteral("  10 десятый|MR|Title\n\nSome bold and a link (https://example.org).\n\n• one\n• two\n\ncode"),
                         QStringLiteral("  далёкая|"),
                         QStringLiteral("  Подпапка|"),
                         QStringLiteral("    Подпапка|MR|text of a folder"),
                         QStringLiteral("    Подпапка — картинки|IM|2x1  ff000000,ff320014,"),
                         QStringLiteral("    лист|MR|leaf"),
                         QStringLiteral("Пустая|"),
                     }));
    EXPECT_EQ(snapshot(src), before);

    // A folder that exists is never made into a collection.
    const ImportResult again = importMarkdownFolder(src, out);
    EXPECT_EQ(again.error.kind, ExchangeError::Kind::NewFolderExists);
}

} // namespace
