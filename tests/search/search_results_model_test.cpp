#include "search/search_results_model.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

QString q(const char *text) { return QString::fromUtf8(text); }

// Rows come in batches as the worker finds them and stay in that order; each keeps what opening
// it needs: the collection folder and, for a data hit, the file's name.
TEST(SearchResultsModel, KeepsTheHitsInTheOrderFound)
{
    SearchResultsModel results;
    QAbstractItemModelTester tester(&results, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<SearchCollection> range{{q("Дом"), q("/c/дом"), std::nullopt}, {q("b"), q("/c/b"), std::nullopt}};
    results.append({{true, 1, q("Окно"), q("/c/b")}}, range, q("Ок"));
    results.append({}, range, q("Ок"));
    results.append({{false, 0, q("строка с Ок"), q("/c/дом/Res/MS1")}, {false, 7, q("x"), q("/elsewhere/Res/MS2")}},
                   range, q("Ок"));

    ASSERT_EQ(results.rowCount(), 3);
    EXPECT_EQ(results.columnCount(), 3);
    const QStringList titles{q("Сборник"), q("Текст"), q("На диске")};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(results.headerData(c, Qt::Horizontal).toString(), titles.at(c));
    const char *cells[3][3] = {{"b", "Окно", "/c/b"}, {"Дом", "строка с Ок", "/c/дом/Res/MS1"}, {"", "x", "/elsewhere/Res/MS2"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(results.index(r, c).data().toString(), q(cells[r][c])) << r << "," << c;
            EXPECT_EQ(results.index(r, c).data(Qt::ToolTipRole).toString(), q(cells[r][c])) << "the hint is the text";
        }
    }
    EXPECT_EQ(results.result(0).folder, q("/c/b"));
    EXPECT_TRUE(results.result(0).fileName.isEmpty()) << "a title hit";
    EXPECT_EQ(results.result(1).folder, q("/c/дом"));
    EXPECT_EQ(results.result(1).fileName, q("MS1"));
    EXPECT_EQ(results.result(1).searched, q("Ок"));
    EXPECT_TRUE(results.result(2).folder.isEmpty()) << "a hit outside the range names no collection";

    results.clear();
    EXPECT_EQ(results.rowCount(), 0);
}

// A line longer than a hint is wide comes as rich text, which a hint wraps, every character of it
// kept; a short one and the other columns stay as they are.
TEST(SearchResultsModel, LongLinesComeWrappedInTheirHint)
{
    SearchResultsModel results;
    const QString line = q("начало <b>не тег</b> & ") + QString(100, u'ж') + q(" конец");
    results.append({{false, 0, line, q("/c/дом/Res/MS1")}, {false, 0, q("коротко"), q("/c/дом/Res/MS2")}},
                   {{q("Дом"), q("/c/дом"), std::nullopt}}, q("ж"), CaseMatch::Folded);
    const QString hint = results.index(0, SearchResultsModel::TextColumn).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(hint.startsWith(q("<p"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(line.toHtmlEscaped())) << hint.toStdString();
    EXPECT_EQ(results.index(1, SearchResultsModel::TextColumn).data(Qt::ToolTipRole).toString(), q("коротко"));
    EXPECT_EQ(results.index(0, SearchResultsModel::PathColumn).data(Qt::ToolTipRole).toString(), q("/c/дом/Res/MS1"));
    EXPECT_EQ(results.result(0).match, CaseMatch::Folded);
}

} // namespace
