/*
 * Tests the HTML export from a collection on disk to the finished pages, both by calling the
 * writer and through the command line. The tests write a sample collection into a temporary
 * folder, export it, and look at the result in three ways: the file names, the texts and errors
 * that the HTML check reports, and the raw bytes or pixels where styling and pictures matter. The
 * command line cases cover output folders that must be refused and a data file that is missing.
 * The last test also takes one formatted text with a picture through the Markdown export, to
 * compare how both forms place the picture.
 */
#include "exchange/html_check.h"
#include "exchange/sample_collection.h"

#include "cli/cli_run.h"
#include "exchange/export_source.h"
#include "exchange/html_export.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns both shapes of "errors" into one list: a string, which means the check itself did not run,
// becomes its single entry. Comparing with an empty list therefore fails with the reason in view.
QStringList errorsOf(const QJsonObject &check)
{
    QStringList out;
    const QJsonValue errors = check.value(QStringLiteral("errors"));
    if (errors.isString())
        return {errors.toString()};
    for (const QJsonValue &e : errors.toArray())
        out.append(e.toString());
    return out;
}

// Uses EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
// in a function that returns one.
ExportSource sourceOf(const QString &folder)
{
    ExchangeError error;
    QString damage;
    ExportSource source = readExportSource(folder, QStringLiteral("SpisTree.txt"), &error, &damage);
    EXPECT_FALSE(error.isSet()) << error.english().toStdString();
    return source;
}

TEST(HtmlExport, WritesValidPagesWithEveryTextSafeNamesAndPictures)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Сборник"));
    sample::writeCollection(folder, sample::mixedCollection());
    const QString out = dir.filePath(QStringLiteral("out"));

    const ExportResult result = exportHtml(sourceOf(folder), out);
    ASSERT_FALSE(result.error.isSet()) << result.error.english().toStdString();
    EXPECT_TRUE(result.notes.isEmpty());
    // One count for each page: the 14 files expected below are 12 pages and 2 pictures.
    EXPECT_EQ(result.nodes, 12);

    const QJsonObject check = checkHtmlFolder(out);
    EXPECT_EQ(errorsOf(check), QStringList()) << errorsOf(check).join(QLatin1Char('\n')).toStdString();

    // One page a node, named after its caption as any file system takes it, each name once.
    QStringList names = QDir(out + QStringLiteral("/nodes")).entryList(QDir::Files);
    names.sort();
    // Names that differ only in case count as the same, so the second "повтор" gets a number. CON
    // is a reserved device name on Windows, hence the underscore in front. A name reduced to a
    // bare underscore can clash as well, which gives "_ (2)".
    QStringList expected{QStringLiteral("Раздел.html"), QStringLiteral("Простой.html"), QStringLiteral("Формат.html"),
                         QStringLiteral("Папка.html"), QStringLiteral("Картинки.html"),
                         QStringLiteral("Картинки 1.png"), QStringLiteral("Картинки 2.png"),
                         QStringLiteral("Пустой.html"), QStringLiteral("a_b_c______.html"),
                         QStringLiteral("Повтор.html"), QStringLiteral("повтор (2).html"), QStringLiteral("_.html"),
                         QStringLiteral("_CON.html"), QStringLiteral("_ (2).html")};
    expected.sort();
    EXPECT_EQ(names, expected);
    // Hidden entries are listed too, so a stray dot file left by the writer would fail the test.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("index.html"), QStringLiteral("nodes"), QStringLiteral("style.css"),
                           QStringLiteral("tree.html")}));

    const QJsonObject texts = check.value(QStringLiteral("texts")).toObject();
    // Looks a page up by its path below the output folder. A page that is not there gives an empty
    // string, so the contains checks below fail for it.
    const auto text = [&](const char *page) {
        return texts.value(QStringLiteral("nodes/") + QString::fromUtf8(page)).toString();
    };
    // Markup characters must read back as plain text, which proves they were escaped. Blank lines,
    // leading spaces and the tab must survive, and U+FFFD must stand between "упр" and "символ".
    EXPECT_TRUE(text("Простой.html")
                    .contains(QStringLiteral("первая <строка> & \"кавычки\"\n\n  отступ\tтаб\nупр\uFFFDсимвол")))
        << text("Простой.html").toStdString();
    EXPECT_TRUE(text("Формат.html").contains(QStringLiteral("Обычный жирный и курсив")));
    EXPECT_TRUE(text("Формат.html").contains(QStringLiteral("красный <b>&amp;вторая строка абзаца")));
    EXPECT_TRUE(text("Картинки.html").contains(QStringLiteral("подпись")));
    EXPECT_TRUE(text("Повтор.html").contains(QStringLiteral("один")));
    EXPECT_TRUE(text("повтор (2).html").contains(QStringLiteral("два")));
    // The index holds the whole tree.
    const QString index = texts.value(QStringLiteral("index.html")).toString();
    // The captions are looked for as the collection has them, not in the altered form used for
    // file names.
    for (const sample::Node &n : sample::mixedCollection())
        EXPECT_TRUE(index.contains(n.caption)) << n.caption.toStdString();

    // The texts from the check carry no styling, so bold, italic, font, size, colour and alignment
    // are looked for in the source of the page.
    QFile formatted(out + QStringLiteral("/nodes/Формат.html"));
    ASSERT_TRUE(formatted.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(formatted.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold;\">жирный</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-style:italic;\">курсив</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p style=\"text-align:center\"><span style=\"font-family:'Liberation Serif';"
                                             "font-size:18pt;color:#c80000;\">")));
    // Browsers collapse a paragraph with nothing in it; the line break keeps an empty one visible
    // as a blank line.
    EXPECT_TRUE(html.contains(QStringLiteral("<p><br></p>")));

    // The pictures as they were, alpha and all.
    const RawImage pictures[] = {sample::gradient(3, 2), sample::gradient(2, 3, true)};
    // File numbers start at 1 while the array starts at 0, so n = 1 is "Картинки 2.png", the one
    // picture with an alpha channel.
    for (int n = 0; n < 2; ++n) {
        const QImage png(out + QStringLiteral("/nodes/Картинки %1.png").arg(n + 1));
        // Fatal, because the loops below take their bounds from the file and use them to index the
        // expected pixels.
        ASSERT_EQ(png.size(), pictures[n].size);
        EXPECT_EQ(png.hasAlphaChannel(), n == 1);
        for (int y = 0; y < png.height(); ++y) {
            // Pixels are stored row by row: in the picture 3 wide, x = 1, y = 1 is entry 1 * 3 + 1
            // = 4.
            for (int x = 0; x < png.width(); ++x)
                EXPECT_EQ(png.pixel(x, y), pictures[n].pixels[size_t(y * png.width() + x)]) << n << " " << x << "," << y;
        }
    }
}

TEST(HtmlExport, WritesTheSubtreeOfANodeAlone)
{
    QTemporaryDir dir;
    sample::writeCollection(dir.filePath(QStringLiteral("c")), sample::mixedCollection());
    ExportSource source = sourceOf(dir.filePath(QStringLiteral("c")));
    source.root = 3; // "Папка" and its two children
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_FALSE(exportHtml(source, out).error.isSet());

    // Three pages, for the section and its two children, and the two pictures that belong to one
    // of them.
    EXPECT_EQ(QDir(out + QStringLiteral("/nodes")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Картинки 1.png"), QStringLiteral("Картинки 2.png"),
                           QStringLiteral("Картинки.html"), QStringLiteral("Папка.html"),
                           QStringLiteral("Пустой.html")}));
    const QJsonObject check = checkHtmlFolder(out);
    EXPECT_EQ(errorsOf(check), QStringList());
    // "Раздел" is the parent of the exported section, so the index must not name it.
    EXPECT_FALSE(check.value(QStringLiteral("texts")).toObject().value(QStringLiteral("index.html")).toString().contains(
        QStringLiteral("Раздел")));
}

// One run of the export command with its expected outcome. A refused output folder gives exit code
// 2; an export that went through but left a node's data out gives 1.
struct RefusalCase {
    const char *name;
    bool outIsFile;         // OUTDIR is a file
    bool outHoldsFile;      // OUTDIR holds a (hidden) file
    bool dropDataFile;      // a node's data file is missing
    int exitCode;
    const char *err;        // a part of stderr
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class CliExportTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliExportTest, RefusesAnOutputFolderInUseAndSaysWhatItLeftOut)
{
    const RefusalCase &c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("c"));
    sample::writeCollection(folder, sample::mixedCollection());
    if (c.dropDataFile) {
        // This is the data of "Раздел/Простой", the node that the expected message names.
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Res/MSx001")));
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    if (c.outIsFile || c.outHoldsFile) {
        QFile f(c.outIsFile ? out : out + QStringLiteral("/.keep"));
        // The folder must exist before the file is opened: the parent when OUTDIR itself is to be
        // the file, OUTDIR when the file goes inside it.
        ASSERT_TRUE(QDir().mkpath(c.outIsFile ? dir.path() : out));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    const CliRun run = runCli({QStringLiteral("export"), QStringLiteral("html"), folder, out});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // Only a part of stderr is matched, so other text around the message does not matter.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.outHoldsFile) {
        // A refusal must come before anything is written, so the file put there is still the sole
        // entry.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral(".keep")});
    }
    if (c.dropDataFile) {
        // The node keeps its page even though its data could not be read.
        EXPECT_TRUE(QFile::exists(out + QStringLiteral("/nodes/Простой.html")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliExportTest,
    ::testing::Values(RefusalCase{"NotEmpty", false, true, false, 2, "the output folder is not empty"},
                      RefusalCase{"AFile", true, false, false, 2, "not a folder"},
                      RefusalCase{"MissingData", false, false, true, 1,
                                  "pramo-cli export: Раздел/Простой: the data file MSx001 is missing"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

#include "exchange/markdown_export.h"
#include "exchange/picture_files.h"
#include "formats/rtf_picture.h"

namespace {

// A picture inside a formatted text goes out beside the page or the note, where it stood.
TEST(FormattedTextPictures, GoOutBesideThePageAndTheNote)
{
    QTemporaryDir dir;
    const QByteArray png = writePng(sample::gradient(3, 2));
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 before "
                           + rtfPngPictureGroup(png, QSize(3, 2), QSize(45, 30)) + " after\\par}";
    const QString folder = dir.filePath(QStringLiteral("c"));
    sample::writeCollection(folder, {{0, QStringLiteral("Раздел"), DataKind::None, {}},
                                     {1, QStringLiteral("Снимок"), DataKind::FormattedText, rtf}});
    ASSERT_FALSE(exportHtml(sourceOf(folder), dir.filePath(QStringLiteral("html"))).error.isSet());
    QFile page(dir.filePath(QStringLiteral("html/nodes/Снимок.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The link is the UTF-8 name with percent escapes: "С" becomes %D0%A1 and the space %20. The
    // text span is closed before the image.
    EXPECT_TRUE(html.contains(QStringLiteral("before </span><img src=\"%D0%A1%D0%BD%D0%B8%D0%BC%D0%BE%D0%BA%201.png\"")))
        << html.toStdString();
    QFile picture(dir.filePath(QStringLiteral("html/nodes/Снимок 1.png")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Compared byte by byte, which is stricter than equal pixels.
    EXPECT_EQ(picture.readAll(), png);
    EXPECT_EQ(errorsOf(checkHtmlFolder(dir.filePath(QStringLiteral("html")))), QStringList());

    ASSERT_FALSE(exportMarkdown(sourceOf(folder), dir.filePath(QStringLiteral("md"))).error.isSet());
    QFile note(dir.filePath(QStringLiteral("md/Раздел/Снимок.md")));
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    // Angle brackets let a Markdown link target contain a space, so the file name needs no escapes
    // here.
    EXPECT_EQ(QString::fromUtf8(note.readAll()), QStringLiteral("before ![](<Снимок 1.png>) after\n"));
    QFile beside(dir.filePath(QStringLiteral("md/Раздел/Снимок 1.png")));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    EXPECT_EQ(beside.readAll(), png);
}

} // namespace
