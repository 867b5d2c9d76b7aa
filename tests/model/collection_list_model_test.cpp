/*
 * Drives a list of collections through its edits and checks the list file, the rows and the two
 * models built on top of the list. An edit goes to the file first and to the rows after, and the
 * group model and the group filter must follow it without being refreshed by the tests. Most edits
 * name their line by a reference taken with ref() from its current row, right before the edit, as
 * rows shift when lines go.
 */
#include "model/collection_group_filter.h"
#include "model/collection_group_model.h"
#include "model/collection_list_model.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Edit = CollectionListModel::Edit;

QString q(const char *text) { return QString::fromUtf8(text); }

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The rows of a model as "a|b|c", one text per row.
std::string rows(const QAbstractItemModel &model)
{
    std::string out;
    for (int r = 0; r < model.rowCount(); ++r)
        out += (r ? "|" : "") + model.index(r, 0).data().toString().toStdString();
    return out;
}

// Every signal by which a view learns of a change, counted.
struct Changes {
    // The slots hold this, so the object must stay where it was made, and the model must send
    // nothing once it is gone.
    explicit Changes(const QAbstractItemModel &model)
    {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(&model, signal, [this] { ++count; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this] { ++count; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++count; });
    }
    int count = 0;
};

class CollectionListModelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(QStringLiteral("SpisS.txt")); }

    // A model over a list file of bytes, loaded.
    std::unique_ptr<CollectionListModel> listOf(const QByteArray &bytes)
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto model = std::make_unique<CollectionListModel>(path());
        EXPECT_EQ(model->load(), CollectionListStore::LoadResult::Loaded);
        return model;
    }

    QTemporaryDir dir;
};

constexpr auto kNonEmpty = CollectionListing::NonEmptyLines;
constexpr const char *kList = "A|x|/d/x\r\n\r\nB|y|/d/y\r\nA|z|/d/z\r\n";

struct EditCase {
    const char *name;
    std::function<Edit(CollectionListModel &)> edit;
    Edit result;
    // Read only when result is Done; otherwise rows and file must be as they were, and the table
    // leaves both texts empty.
    const char *names;   // the rows' names afterwards
    const char *written; // the file afterwards
};

void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

class CollectionListEditTest : public CollectionListModelTest, public ::testing::WithParamInterface<EditCase> {};

// Each edit is in the file, then in the rows, told by the model's own signals; an edit that
// reaches no line, or that the file refuses, changes neither and tells nothing.
TEST_P(CollectionListEditTest, WritesTheEditThenShowsIt)
{
    const EditCase &c = GetParam();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "write refused" : "written");
        auto list = listOf(kList);
        QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        if (refused) { // a folder in the file's place
            ASSERT_TRUE(QFile::remove(path()));
            // Opening a folder for writing fails whoever runs the test, where taking away
            // permissions would not stop root.
            ASSERT_TRUE(QDir().mkdir(path()));
        }
        const Changes changes(*list);
        // An edit that finds no line or group fails before the file matters, so a refused write
        // changes only Done, into NotWritten.
        const Edit expected = refused && c.result == Edit::Done ? Edit::NotWritten : c.result;
        EXPECT_EQ(c.edit(*list), expected);
        const bool done = expected == Edit::Done;
        EXPECT_EQ(rows(*list), done ? c.names : "x||y|z");
        // Renaming a group or moving a line leaves the names as they were, x||y|z, so there only
        // the signals and the file tell that the edit was made.
        EXPECT_EQ(changes.count > 0, done);
        if (refused) {
            // The list is new in each round, so an error code can only come from this edit, and it
            // is set just where a write was tried.
            EXPECT_EQ(list->errorCode() != 0, c.result == Edit::Done);
            ASSERT_TRUE(QDir().rmdir(path()));
        } else {
            EXPECT_EQ(contents(path()).toStdString(), done ? c.written : kList);
        }
    }
}

// A new line goes to the end of the file, after A's last line, though its group is B. Moving a
// line rewrites its group and leaves it in its place. A line is matched on its folder too: A, x,
// /e reaches nothing, as x is at /d/x. A group exists only through its lines, so nothing can be
// moved into Q.
INSTANTIATE_TEST_SUITE_P(
    ListEdits, CollectionListEditTest,
    ::testing::Values(
        EditCase{"add", [](auto &m) { return m.add({q("B"), q("w"), q("/d/w")}); }, Edit::Done, "x||y|z|w",
                 "A|x|/d/x\r\n\r\nB|y|/d/y\r\nA|z|/d/z\r\nB|w|/d/w\r\n"},
        EditCase{"rename", [](auto &m) { return m.rename(m.ref(3, kNonEmpty), q("w")); }, Edit::Done, "x||y|w",
                 "A|x|/d/x\r\n\r\nB|y|/d/y\r\nA|w|/d/z\r\n"},
        EditCase{"rename_group", [](auto &m) { return m.renameGroup(q("A"), q("C")); }, Edit::Done, "x||y|z",
                 "C|x|/d/x\r\n\r\nB|y|/d/y\r\nC|z|/d/z\r\n"},
        EditCase{"move", [](auto &m) { return m.move(m.ref(0, kNonEmpty), q("B")); }, Edit::Done, "x||y|z",
                 "B|x|/d/x\r\n\r\nB|y|/d/y\r\nA|z|/d/z\r\n"},
        EditCase{"remove", [](auto &m) { return m.remove(m.ref(2, kNonEmpty)); }, Edit::Done, "x||z",
                 "A|x|/d/x\r\n\r\nA|z|/d/z\r\n"},
        EditCase{"remove_a_line_never_listed", [](auto &m) { return m.remove({{q("A"), q("x"), q("/e")}, 0}); },
                 Edit::NoSuchLine, "", ""},
        EditCase{"rename_an_unknown_group", [](auto &m) { return m.renameGroup(q("Q"), q("C")); }, Edit::NoSuchLine,
                 "", ""},
        EditCase{"move_into_an_unknown_group", [](auto &m) { return m.move(m.ref(0, kNonEmpty), q("Q")); },
                 Edit::NoSuchGroup, "", ""},
        EditCase{"rename_the_empty_line_in_a_group", [](auto &m) { return m.rename(m.ref(1, kNonEmpty), q("w")); },
                 Edit::NoSuchLine, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CollectionListModelTest, RowsHoldTheFieldsOfTheirLines)
{
    auto list = listOf(kList);
    EXPECT_EQ(list->rowCount(), 4);
    const QModelIndex z = list->index(3);
    EXPECT_EQ(z.data().toString(), q("z"));
    EXPECT_EQ(z.data(CollectionListModel::GroupRole).toString(), q("A"));
    EXPECT_EQ(z.data(CollectionListModel::FolderRole).toString(), q("/d/z"));
    EXPECT_FALSE(z.data(CollectionListModel::EmptyLineRole).toBool());
    EXPECT_TRUE(list->index(1).data(CollectionListModel::EmptyLineRole).toBool());
}

// The groups follow every edit in the order of their first lines; a group that stays is never
// lost by an index that points at it, even when it changes place.
TEST_F(CollectionListModelTest, GroupsFollowTheList)
{
    auto list = listOf("A|x|1\r\nB|y|2\r\n\r\nA|z|3\r\n");
    CollectionGroupModel groups(*list);
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows(groups), "A|B");
    // A model reset would make this index invalid, so it holds only if the group model reports
    // rows that move, come and go one by one.
    const QPersistentModelIndex a = groups.index(0);

    ASSERT_EQ(list->remove(list->ref(0, kNonEmpty)), Edit::Done); // A's first line goes
    EXPECT_EQ(rows(groups), "B|A");
    EXPECT_EQ(a.row(), 1);
    EXPECT_EQ(a.data().toString(), q("A"));

    ASSERT_EQ(list->add({q("C"), q("w"), q("4")}), Edit::Done);
    EXPECT_EQ(rows(groups), "B|A|C");
    ASSERT_EQ(list->renameGroup(q("B"), q("A")), Edit::Done); // B joins A
    EXPECT_EQ(rows(groups), "A|C");
    EXPECT_EQ(a.row(), 0);
    EXPECT_EQ(groups.rowOf(q("C")), 1);
    EXPECT_EQ(groups.rowOf(q("B")), -1);
    // The lines are now y in A, an empty one, z in A and w in C. Moving y to C puts C first, while
    // z keeps A alive.
    ASSERT_EQ(list->move(list->ref(0, kNonEmpty), q("C")), Edit::Done);
    EXPECT_EQ(rows(groups), "C|A");
    ASSERT_EQ(list->load(), CollectionListStore::LoadResult::Loaded);
    EXPECT_EQ(rows(groups), "C|A");
}

// A group's collections are its non-empty lines; a line that leaves the group leaves them.
TEST_F(CollectionListModelTest, GroupFilterShowsTheLinesOfItsGroup)
{
    // Rows 0 to 4 are x, the empty line, e in a group with an empty name, y and z, so the second
    // row of group A is source row 4.
    auto list = listOf("A|x|1\r\n\r\n|e|0\r\nB|y|2\r\nA|z|3\r\n");
    CollectionGroupFilter filter;
    filter.setSourceModel(list.get());
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows(filter), "") << "no group, no collections";
    filter.setGroup(q("A"));
    EXPECT_EQ(rows(filter), "x|z");
    EXPECT_EQ(filter.mapToSource(filter.index(1, 0)).row(), 4);
    // A group with an empty name is a choice of its own, unlike no group at all, which
    // clearGroup() sets.
    filter.setGroup(QString());
    EXPECT_EQ(rows(filter), "e") << "the empty line is no collection of the empty group";
    filter.setGroup(q("a"));
    EXPECT_EQ(rows(filter), "") << "groups are compared exactly";

    filter.setGroup(q("A"));
    ASSERT_EQ(list->move(list->ref(0, kNonEmpty), q("B")), Edit::Done);
    EXPECT_EQ(rows(filter), "z");
    ASSERT_EQ(list->add({q("A"), q("w"), q("4")}), Edit::Done);
    ASSERT_EQ(list->rename(list->ref(4, kNonEmpty), q("z2")), Edit::Done);
    EXPECT_EQ(rows(filter), "z2|w");
    // The filter keeps asking for A by name and does not follow the rename to C.
    ASSERT_EQ(list->renameGroup(q("A"), q("C")), Edit::Done);
    EXPECT_EQ(rows(filter), "");
    filter.clearGroup();
    EXPECT_FALSE(filter.group().has_value());

    // Every group: each non-empty line in file order, following the edits; a group ends it.
    filter.setAllGroups();
    // By now x and y are in B, e is in the group with the empty name, and z2 and w are in C.
    EXPECT_EQ(rows(filter), "x|e|y|z2|w");
    ASSERT_EQ(list->add({q("D"), q("v"), q("5")}), Edit::Done);
    EXPECT_EQ(rows(filter), "x|e|y|z2|w|v");
    filter.setGroup(q("D"));
    EXPECT_EQ(rows(filter), "v");
}

} // namespace
