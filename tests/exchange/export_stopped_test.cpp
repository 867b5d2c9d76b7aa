/*
 * Checks that an HTML or Markdown export stopped partway leaves out the file a reader opens first,
 * so that its absence marks the export as unfinished. Each case builds a collection on disk, reads
 * it back as the export source and runs one writer with a progress callback that can say stop at a
 * chosen call. The callback and the test body share a call counter and the last count reported,
 * which the checks then compare with the result.
 */
#include "exchange/sample_collection.h"

#include "exchange/export_source.h"
#include "exchange/html_export.h"
#include "exchange/markdown_export.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A section of many notes, more than the writers hand over at a time.
constexpr int kNotes = 150;

ExportSource manyNotes(const QString &folder)
{
    QList<sample::Node> nodes{{0, QStringLiteral("Раздел"), DataKind::None, {}}};
    // With the section above, these make 151 nodes, the kNotes + 1 that a full run must report.
    for (int i = 0; i < kNotes; ++i)
        nodes.append({1, QStringLiteral("Заметка %1").arg(i), DataKind::PlainText,
                      sample::plain({QStringLiteral("строка %1").arg(i)})});
    sample::writeCollection(folder, nodes);
    ExchangeError error;
    QString damage;
    ExportSource source = readExportSource(folder, QStringLiteral("SpisTree.txt"), &error, &damage);
    EXPECT_FALSE(error.isSet());
    return source;
}

struct StopCase {
    const char *name;
    bool markdown;
    const char *lastFile; // what a reader opens first, so written last
    int stopAtCall;       // the progress call that says stop; 0: none does
};

void PrintTo(const StopCase &c, std::ostream *os) { *os << c.name; }

class ExportStopTest : public testing::TestWithParam<StopCase> {};

// An export cut short must not pass for a finished one, for the user nor for our own import.
TEST_P(ExportStopTest, LeavesTheFileReadFirstOutUntilAllElseIsWritten)
{
    const StopCase &c = GetParam();
    QTemporaryDir dir;
    const ExportSource source = manyNotes(dir.filePath(QStringLiteral("c")));
    const QString out = dir.filePath(QStringLiteral("out"));
    int calls = 0;
    // Starts below zero so that a writer that never calls back cannot match the node count by
    // chance.
    qint64 lastDone = -1;
    const ExchangeProgress progress = [&](qint64 done, qint64) {
        lastDone = done;
        // The counter goes up before the comparison, so 1 stops the first call and 0 never
        // matches.
        return ++calls != c.stopAtCall;
    };
    const ExportResult result = c.markdown ? exportMarkdown(source, out, progress) : exportHtml(source, out, progress);
    const bool there = QFileInfo::exists(out + QLatin1Char('/') + QLatin1String(c.lastFile));
    if (c.stopAtCall == 0) {
        EXPECT_FALSE(result.error.isSet()) << result.error.english().toStdString();
        EXPECT_TRUE(there);
        EXPECT_EQ(result.nodes, kNotes + 1);
        EXPECT_EQ(lastDone, kNotes + 1);
        return;
    }
    EXPECT_EQ(result.error.kind, ExchangeError::Kind::Cancelled);
    EXPECT_FALSE(there);
    // The result must count just the nodes already reported when the stop came.
    EXPECT_EQ(result.nodes, lastDone);
    EXPECT_LT(result.nodes, kNotes + 1);
    // A stop at the first call may come before a node is done, so zero is accepted there.
    if (c.stopAtCall > 1) {
        EXPECT_GT(result.nodes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportStopTest,
    testing::Values(StopCase{"HtmlRunsToItsEnd", false, "index.html", 0},
                    StopCase{"HtmlStoppedAtOnce", false, "index.html", 1},
                    StopCase{"HtmlStoppedMidway", false, "index.html", 3},
                    StopCase{"MarkdownRunsToItsEnd", true, ".pramo-order", 0},
                    StopCase{"MarkdownStoppedAtOnce", true, ".pramo-order", 1},
                    StopCase{"MarkdownStoppedMidway", true, ".pramo-order", 3}),
    [](const testing::TestParamInfo<StopCase> &info) { return std::string(info.param.name); });

} // namespace
