/*
 * Checks the collection tree model through its text form: a small tree is loaded from lines,
 * edited, and written out again for comparison with the expected lines. The tables of cases cover
 * the edit commands, reinsertion of detached nodes, and drag and drop; the single tests cover the
 * pending cut, node pointers, roles, and files. A cut only marks a node, and a later paste moves
 * it, so the order of these two calls matters throughout. Many tests run under Qt's model tester,
 * which watches the model's signals and indexes while the tree changes.
 */
#include "model/editable_collection_model.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Trees are written with LF in the tables; the file has CR LF.
QByteArray fileBytes(const char *lines)
{
    // Expects lines with bare LF; a CR already in the text would be doubled.
    return QByteArray(lines).replace("\n", "\r\n");
}

// Undoes fileBytes, so the expected trees in the tables can be compared with the output as they
// stand.
std::string written(const CollectionModel &model)
{
    return model.treeFileBytes().replace("\r\n", "\n").toStdString();
}

// A node by its rows from the top: "1.0" is the first child of the second section.
TreeNode *at(const CollectionModel &model, const char *path)
{
    TreeNode *node = nullptr;
    for (const QString &part : QString::fromLatin1(path).split(QLatin1Char('.'))) {
        const int row = part.toInt();
        // A null node means the path has only begun, so its first number picks a section and the
        // later ones pick children. In "1.0" the first part gives section 1 and the second its
        // child 0. An empty path would be read as "0", the first section.
        node = node ? node->child(row) : model.section(row);
    }
    return node;
}

// The paths used below are A "0", A1 "0.0", A1a "0.0.0", A2 "0.1", A3 "0.2", B "1" and B1 "1.0".
// The second field is the depth, and a node's children are the deeper lines right after it. A1a
// and A2 carry data; A2's reference "MR@" has no file name yet.
constexpr const char *kTree = "R|0|A|0|\n"
                              "P|1|A1|1|\n"
                              "P|2|A1a|2|MS@MSaaaa\n"
                              "P|1|A2|3|MR@\n"
                              "P|1|A3|1|\n"
                              "R|0|B|0|\n"
                              "P|1|B1|1|\n";

// One edit of kTree with what it must return and leave behind. A refused edit expects kTree itself
// and no treeChanged.
struct EditCase {
    const char *name;
    std::function<int(EditableCollectionModel &)> edit; // the edit's result as a number
    int result;
    const char *tree;  // written after the edit
    bool treeChanged;
};

void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

// These three turn the bool, pointer and enum results of the edits into an int, so that one table
// can hold them all. A node that was refused, a null pointer, counts as 0.
int ok(bool b) { return b ? 1 : 0; }
int made(const TreeNode *n) { return n ? 1 : 0; }
int pasted(CollectionModel::PasteResult r) { return int(r); }
constexpr int kCancelled = int(CollectionModel::PasteResult::Cancelled);
constexpr int kMoved = int(CollectionModel::PasteResult::Moved);
constexpr int kOwnSubtree = int(CollectionModel::PasteResult::IntoOwnSubtree);
constexpr int kNothing = int(CollectionModel::PasteResult::NothingToPaste);

class EditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTest, ChangesTheTree)
{
    const EditCase &c = GetParam();
    EditableCollectionModel model;
    // Attached before the load, so the reset it causes is checked too. Fatal stops the run at the
    // first broken rule, close to the call that broke it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(model.load(fileBytes(kTree)).ok());
    // Made after the load, so that only signals from the edit are seen.
    QSignalSpy changed(&model, &CollectionModel::treeChanged);
    EXPECT_EQ(c.edit(model), c.result);
    EXPECT_EQ(written(model), c.tree);
    // Tells only whether the signal came, not how often, because some cases make two edits in one
    // go.
    EXPECT_EQ(!changed.isEmpty(), c.treeChanged);
    // A node is written as one line, so the line ends in the expected text give the node count.
    EXPECT_EQ(model.nodeCount(), qsizetype(QByteArray(c.tree).count('\n')));
}

// Depths are worked out anew when a subtree moves: with A1 cut and pasted onto B1, A1 goes from
// depth 1 to 2 and its child A1a from 2 to 3. Pasting onto the node's own parent is a real move,
// which makes it the last child. A node given Images data gets icon number 4 and the reference
// "IM@", whose file name is set by a separate call. A caption may hold neither a bar nor a line
// break, since these divide the fields and lines of the file.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditTest,
    ::testing::Values(
        EditCase{"new_section", [](auto &m) { return made(m.addSection()); }, 1,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n"
                 "R|0|Раздел корневой|0|\n",
                 true},
        EditCase{"new_subsection_on_section", [](auto &m) { return made(m.addSubsection(at(m, "1"))); }, 1,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n"
                 "P|1|Подраздел|1|\n",
                 true},
        EditCase{"new_subsection_on_data_node", [](auto &m) { return made(m.addSubsection(at(m, "0.1"))); }, 0,
                 kTree, false},
        EditCase{"new_subsection_without_selection", [](auto &m) { return made(m.addSubsection(nullptr)); }, 0,
                 kTree, false},
        EditCase{"move_up_first_child", [](auto &m) { return ok(m.moveUp(at(m, "0.0"))); }, 0, kTree, false},
        EditCase{"move_up_first_section", [](auto &m) { return ok(m.moveUp(at(m, "0"))); }, 0, kTree, false},
        EditCase{"move_up_takes_the_subtree", [](auto &m) { return ok(m.moveUp(at(m, "0.1"))); }, 1,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n", true},
        EditCase{"move_up_section", [](auto &m) { return ok(m.moveUp(at(m, "1"))); }, 1,
                 "R|0|B|0|\nP|1|B1|1|\nR|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\n", true},
        EditCase{"move_down_last_child", [](auto &m) { return ok(m.moveDown(at(m, "0.2"))); }, 0, kTree, false},
        EditCase{"move_down_last_but_one_becomes_last", [](auto &m) { return ok(m.moveDown(at(m, "0.1"))); }, 1,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A3|1|\nP|1|A2|3|MR@\nR|0|B|0|\nP|1|B1|1|\n", true},
        EditCase{"move_down_before_the_one_after_next", [](auto &m) { return ok(m.moveDown(at(m, "0.0"))); }, 1,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n", true},
        EditCase{"cut_section", [](auto &m) { return ok(m.cut(at(m, "0"))); }, 0, kTree, false},
        EditCase{"second_cut_while_one_is_pending",
                 [](auto &m) { return ok(m.cut(at(m, "0.0")) && m.cut(at(m, "1.0"))); }, 0, kTree, false},
        EditCase{"paste_onto_the_cut_node_cancels",
                 [](auto &m) { m.cut(at(m, "0.0")); return pasted(m.paste(at(m, "0.0"))); }, kCancelled, kTree,
                 false},
        EditCase{"paste_moves_as_last_child_with_new_depths",
                 [](auto &m) { m.cut(at(m, "0.0")); return pasted(m.paste(at(m, "1.0"))); }, kMoved,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\nP|2|A1|1|\nP|3|A1a|2|MS@MSaaaa\n", true},
        EditCase{"paste_onto_own_parent_makes_it_last",
                 [](auto &m) { m.cut(at(m, "0.0")); return pasted(m.paste(at(m, "0"))); }, kMoved,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A3|1|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nR|0|B|0|\nP|1|B1|1|\n", true},
        EditCase{"paste_onto_a_data_node_is_allowed",
                 [](auto &m) { m.cut(at(m, "1.0")); return pasted(m.paste(at(m, "0.1"))); }, kMoved,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|2|B1|1|\nP|1|A3|1|\nR|0|B|0|\n", true},
        EditCase{"paste_into_own_subtree_refused",
                 [](auto &m) { m.cut(at(m, "0.0")); return pasted(m.paste(at(m, "0.0.0"))); }, kOwnSubtree, kTree,
                 false},
        EditCase{"paste_without_cut", [](auto &m) { return pasted(m.paste(at(m, "0"))); }, kNothing, kTree, false},
        EditCase{"delete_takes_the_subtree", [](auto &m) { return ok(m.removeNode(at(m, "0.0"))); }, 1,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n", true},
        EditCase{"delete_every_section", [](auto &m) { return ok(m.removeNode(at(m, "0")) && m.removeNode(at(m, "0"))); },
                 1, "", true},
        EditCase{"set_data_on_leaf_subsection",
                 [](auto &m) { return ok(m.setNodeData(at(m, "1.0"), DataKind::Images)); }, 1,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|4|IM@\n", true},
        EditCase{"set_data_on_section", [](auto &m) { return ok(m.setNodeData(at(m, "1"), DataKind::PlainText)); },
                 0, kTree, false},
        EditCase{"set_data_on_node_with_children",
                 [](auto &m) { return ok(m.setNodeData(at(m, "0.0"), DataKind::PlainText)); }, 0, kTree, false},
        EditCase{"set_data_on_node_with_data",
                 [](auto &m) { return ok(m.setNodeData(at(m, "0.1"), DataKind::PlainText)); }, 0, kTree, false},
        EditCase{"name_the_data_file", [](auto &m) { return ok(m.setDataFileName(at(m, "0.1"), "MRk3fa")); }, 1,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@MRk3fa\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n",
                 true},
        EditCase{"rename", [](auto &m) { return ok(m.setData(m.indexFromNode(at(m, "1.0")), "Покупки")); }, 1,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|Покупки|1|\n",
                 true},
        EditCase{"rename_unchanged", [](auto &m) { return ok(m.rename(at(m, "1.0"), "B1")); }, 1, kTree, false},
        EditCase{"rename_with_bar_refused", [](auto &m) { return ok(m.rename(at(m, "1.0"), "a|b")); }, 0, kTree,
                 false},
        EditCase{"rename_with_line_break_refused", [](auto &m) { return ok(m.rename(at(m, "1.0"), "a\nb")); }, 0,
                 kTree, false}),
    [](const auto &info) { return std::string(info.param.name); });

class CutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(model.load(fileBytes(kTree)).ok()); }
    // Asks for the display role, the one that carries the cut marker.
    QString shown(const char *path) { return model.data(model.indexFromNode(at(model, path))).toString(); }

    EditableCollectionModel model;
};

TEST_F(CutTest, MarkerIsShownButNeverWritten)
{
    QSignalSpy cutSpy(&model, &CollectionModel::cutChanged);
    ASSERT_TRUE(model.cut(at(model, "0.0")));
    EXPECT_EQ(shown("0.0"), QStringLiteral("Вырезанно|A1"));
    // An editor opens with the edit role, so the marker doesn't get into the caption that is typed
    // and stored.
    EXPECT_EQ(model.data(model.indexFromNode(at(model, "0.0")), Qt::EditRole).toString(), QStringLiteral("A1"));
    // The marker contains the bar that divides fields, so a line written with it would be read
    // back wrongly.
    EXPECT_EQ(written(model), kTree);
    // Renaming the cut node keeps it marked.
    ASSERT_TRUE(model.rename(at(model, "0.0"), QStringLiteral("X")));
    // The marker is put before the current caption, so the new name shows at once.
    EXPECT_EQ(shown("0.0"), QStringLiteral("Вырезанно|X"));
    // Pasting a node onto itself is how a cut is taken back: the node stays in its place and the
    // marker goes.
    EXPECT_EQ(model.paste(at(model, "0.0")), CollectionModel::PasteResult::Cancelled);
    EXPECT_EQ(shown("0.0"), QStringLiteral("X"));
    EXPECT_EQ(model.cutNode(), nullptr);
    // One signal for the cut and one for its end; the rename between them sends none.
    ASSERT_EQ(cutSpy.size(), 2);
    EXPECT_TRUE(cutSpy[0][0].toBool());
    EXPECT_FALSE(cutSpy[1][0].toBool());
}

TEST_F(CutTest, RefusedPasteKeepsTheCut)
{
    ASSERT_TRUE(model.cut(at(model, "0.0")));
    // A1a lies inside the cut A1, so moving A1 there would tie the subtree to itself. The refusal
    // leaves the cut pending, and another target can still be chosen.
    EXPECT_EQ(model.paste(at(model, "0.0.0")), CollectionModel::PasteResult::IntoOwnSubtree);
    EXPECT_EQ(model.cutNode(), at(model, "0.0"));
    EXPECT_EQ(shown("0.0"), QStringLiteral("Вырезанно|A1"));
}

TEST_F(CutTest, DeletingAroundTheCutNode)
{
    TreeNode *cutNode = at(model, "0.0");
    ASSERT_TRUE(model.cut(cutNode));
    ASSERT_TRUE(model.removeNode(at(model, "1")));
    EXPECT_EQ(model.cutNode(), cutNode) << "a delete elsewhere keeps the cut";

    // Made after the first delete, so it records the second alone.
    QSignalSpy deleted(&model, &CollectionModel::nodesAboutToBeDeleted);
    // Both pointers are taken while the nodes exist. After the delete they are only compared with
    // the list, not followed.
    const TreeNode *below = at(model, "0.0.0");
    ASSERT_TRUE(model.removeNode(at(model, "0")));
    // Deleting a section above the cut node ends the cut as well; otherwise cutNode would point to
    // a node that is gone.
    EXPECT_EQ(model.cutNode(), nullptr);
    ASSERT_EQ(deleted.size(), 1);
    const auto nodes = deleted[0][0].value<QList<const TreeNode *>>();
    // The signal lists the whole subtree, not just its top: A, A1, A1a, A2 and A3.
    EXPECT_EQ(nodes.size(), 5);
    EXPECT_TRUE(nodes.contains(cutNode));
    EXPECT_TRUE(nodes.contains(below));
}

TEST_F(CutTest, LoadEndsTheCut)
{
    ASSERT_TRUE(model.cut(at(model, "0.0")));
    // Loading replaces all nodes, even with the same text, so the old cut can't be carried over to
    // the new A1.
    model.load(fileBytes(kTree));
    EXPECT_EQ(model.cutNode(), nullptr);
    // Shows that no cut is left pending, since a second one would be refused.
    EXPECT_TRUE(model.cut(at(model, "0.0")));
}

TEST(CollectionModelNodes, PointersSurviveMoves)
{
    EditableCollectionModel model;
    model.load(fileBytes(kTree));
    TreeNode *a2 = at(model, "0.1");
    // A2 goes from "0.1" to "0.0", is cut there, and lands below B1 as "1.0.0". The same object
    // must make the whole way, because callers hold plain pointers to nodes.
    model.moveUp(a2);
    model.cut(a2);
    model.paste(at(model, "1.0"));
    EXPECT_EQ(at(model, "1.0.0"), a2);
    EXPECT_EQ(a2->caption(), QStringLiteral("A2"));
    // The level follows the node's place: A2 was at 1 and is now one below B1.
    EXPECT_EQ(a2->level(), 2);
    // The index must be built from the node's present parent and row; one from its old place would
    // lead elsewhere.
    EXPECT_EQ(model.nodeFromIndex(model.indexFromNode(a2)), a2);
}

// Undo takes a node out of a sibling list and puts one back at any row, also into a full one.
struct ReinsertCase {
    const char *name;
    int siblings; // c0, c1, ... under the first section
    int taken;    // the sibling taken out first; -1 for none
    // Counted after the taken sibling is out. With c1 taken from c0 to c4, row 3 lies between c3
    // and c4.
    int row;      // where the second section's only child x goes
    const char *order;
};

void PrintTo(const ReinsertCase &c, std::ostream *os) { *os << c.name; }

class ReinsertTest : public ::testing::TestWithParam<ReinsertCase> {};

// Takes one sibling out if asked, then moves x in from the second section. The order alone
// wouldn't show a stale row or parent, so these are checked for every sibling.
TEST_P(ReinsertTest, KeepsOrderRowsAndPointers)
{
    const ReinsertCase &c = GetParam();
    QByteArray tree = "R|0|S|0|\n";
    for (int i = 0; i < c.siblings; ++i)
        tree += "P|1|c" + QByteArray::number(i) + "|1|\n";
    tree += "R|0|T|0|\nP|1|x|1|\n";
    EditableCollectionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(model.load(fileBytes(tree.constData())).ok());
    TreeNode *s = model.section(0);
    // The pointer is kept to show later that the very same node, not a copy, was put back.
    TreeNode *x = model.section(1)->child(0);
    if (c.taken >= 0)
        model.detachNode(s->child(c.taken));
    // The node is detached from its old parent before it gets a new one; insertNode takes what
    // detachNode returns.
    model.insertNode(s, c.row, model.detachNode(x));

    QStringList order;
    for (int i = 0; i < s->childCount(); ++i) {
        order << s->child(i)->caption();
        // An insertion moves the siblings behind it one row on, and the rows they report must move
        // with them.
        EXPECT_EQ(s->child(i)->row(), i);
        EXPECT_EQ(s->child(i)->parent(), s);
    }
    EXPECT_EQ(order.join(QLatin1Char(' ')), QString::fromLatin1(c.order));
    EXPECT_EQ(s->child(c.row), x);
    EXPECT_EQ(model.section(1)->childCount(), 0);
}

// The cases put x at the front, in the middle and at the end, with and without a sibling taken out
// first. In "many" c8 is taken from nine, which leaves c0 to c7, and x at row 1 pushes seven of
// them back.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ReinsertTest,
    ::testing::Values(ReinsertCase{"into_none", 0, -1, 0, "x"},
                      ReinsertCase{"before_one", 1, -1, 0, "x c0"},
                      ReinsertCase{"after_one", 1, -1, 1, "c0 x"},
                      ReinsertCase{"full_room_at_the_front", 4, -1, 0, "x c0 c1 c2 c3"},
                      ReinsertCase{"full_room_in_the_middle", 4, -1, 2, "c0 c1 x c2 c3"},
                      ReinsertCase{"full_room_at_the_end", 4, -1, 4, "c0 c1 c2 c3 x"},
                      ReinsertCase{"after_taking_the_first", 5, 0, 0, "x c1 c2 c3 c4"},
                      ReinsertCase{"after_taking_one_in_the_middle", 5, 1, 3, "c0 c2 c3 x c4"},
                      ReinsertCase{"after_taking_the_last", 5, 4, 4, "c0 c1 c2 c3 x"},
                      ReinsertCase{"many", 9, 8, 1, "c0 x c1 c2 c3 c4 c5 c6 c7"}),
    [](const auto &info) { return std::string(info.param.name); });

// A node dropped in a view, through the model's own drag data, with the rows the view hands
// over: the row among the new parent's children before the move, -1 for a drop onto the parent.
struct DropCase {
    const char *name;
    const char *dragged;
    const char *parent; // "" for among the sections
    // Because the row is counted before the move, a node moved down among its siblings ends one
    // row higher than given. A1 dropped at row 2 leaves row 0 and comes to rest at row 1, between
    // A2 and A3.
    int row;
    const char *tree;   // written after the drop; nullptr when refused and the tree is as it was
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

class DropTest : public ::testing::TestWithParam<DropCase> {};

// Goes the way a view does: flags, mimeData, canDropMimeData, then dropMimeData. What is offered
// and what is done are compared, since a view that shows a drop as allowed must not see it fail.
TEST_P(DropTest, MovesAsTheCommandsDo)
{
    const DropCase &c = GetParam();
    EditableCollectionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.load(fileBytes(kTree));
    const std::string before = written(model);
    const QModelIndex dragged = model.indexFromNode(at(model, c.dragged));
    ASSERT_TRUE(model.flags(dragged) & Qt::ItemIsDragEnabled);
    // The caller owns the object mimeData returns, so it is held in a unique_ptr.
    std::unique_ptr<QMimeData> data(model.mimeData({dragged}));
    ASSERT_TRUE(data);
    // The empty path is handled here because at() would read it as the first section. An invalid
    // index stands for the root, where the sections are.
    const QModelIndex parent = *c.parent ? model.indexFromNode(at(model, c.parent)) : QModelIndex();
    QSignalSpy changed(&model, &CollectionModel::treeChanged);

    const bool offered = model.canDropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent);
    // Called even when the drop was not offered, to show that it is refused here too and changes
    // nothing.
    EXPECT_EQ(model.dropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent), offered);
    EXPECT_EQ(offered, c.tree != nullptr);
    EXPECT_EQ(written(model), c.tree ? std::string(c.tree) : before);
    // A drop takes the node out and puts it in elsewhere, yet it must count as one change.
    EXPECT_EQ(changed.count(), offered ? 1 : 0);
}

// A drop that would change nothing is refused: A2 stands at row 1, so rows 1 and 2 both leave it
// there, and A3 dropped onto its parent is already last. Sections move only among sections, and
// subsections only below a node. A drop onto a node with data is refused, although paste allows
// it. Row 5 below B is refused because B has just one child.
INSTANTIATE_TEST_SUITE_P(
    Nodes, DropTest,
    ::testing::Values(
        DropCase{"onto_a_node_as_its_last_child", "0.0", "1.0", -1,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\nP|2|A1|1|\nP|3|A1a|2|MS@MSaaaa\n"},
        DropCase{"between_rows_of_another_branch", "0.2", "1", 0,
                 "R|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nR|0|B|0|\nP|1|A3|1|\nP|1|B1|1|\n"},
        DropCase{"down_among_its_siblings", "0.0", "0", 2,
                 "R|0|A|0|\nP|1|A2|3|MR@\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A3|1|\nR|0|B|0|\nP|1|B1|1|\n"},
        DropCase{"up_among_its_siblings", "0.2", "0", 0,
                 "R|0|A|0|\nP|1|A3|1|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nR|0|B|0|\nP|1|B1|1|\n"},
        DropCase{"a_level_up", "0.0.0", "0", 3,
                 "R|0|A|0|\nP|1|A1|1|\nP|1|A2|3|MR@\nP|1|A3|1|\nP|1|A1a|2|MS@MSaaaa\nR|0|B|0|\nP|1|B1|1|\n"},
        DropCase{"a_section_before_another", "1", "", 0,
                 "R|0|B|0|\nP|1|B1|1|\nR|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\n"},
        DropCase{"a_section_below_the_last", "0", "", -1,
                 "R|0|B|0|\nP|1|B1|1|\nR|0|A|0|\nP|1|A1|1|\nP|2|A1a|2|MS@MSaaaa\nP|1|A2|3|MR@\nP|1|A3|1|\n"},
        DropCase{"where_it_is", "0.1", "0", 1, nullptr},
        DropCase{"just_below_itself", "0.1", "0", 2, nullptr},
        DropCase{"onto_its_own_parent_when_last", "0.2", "0", -1, nullptr},
        DropCase{"onto_itself", "0.0", "0.0", -1, nullptr},
        DropCase{"below_a_node_with_data", "1.0", "0.1", -1, nullptr},
        DropCase{"a_section_into_a_node", "1", "0.0", -1, nullptr},
        DropCase{"a_subsection_among_the_sections", "0.0", "", 1, nullptr},
        DropCase{"past_the_last_row", "0.0", "1", 5, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CollectionModelNodes, DropsRefuseForeignDataAndNodesThatWent)
{
    EditableCollectionModel model;
    model.load(fileBytes(kTree));
    const QModelIndex dragged = model.indexFromNode(at(model, "0.0"));
    const QModelIndex target = model.indexFromNode(at(model, "1.0"));
    std::unique_ptr<QMimeData> data(model.mimeData({dragged}));
    // The same format from anywhere else, another program's window for one, names no node here.
    QMimeData foreign;
    // The format name is right, but the data doesn't come from this model's mimeData.
    foreign.setData(model.mimeTypes().first(), QByteArray("0"));
    EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::MoveAction, -1, 0, target));
    EditableCollectionModel other;
    other.load(fileBytes(kTree));
    // The other model holds the same tree and knows the same format. Still, drag data belongs to
    // the model that made it, so a node can't be moved between two models by mistake.
    EXPECT_FALSE(other.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, other.indexFromNode(at(other, "1.0"))));
    // Only a move is offered here; the same data with a copy action is turned down.
    EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::CopyAction, -1, 0, target));

    // A node that went while it was dragged is no longer offered.
    std::unique_ptr<QMimeData> gone(model.mimeData({model.indexFromNode(at(model, "0.2"))}));
    // Taking away A3 leaves B1 in its row, so the index in target can still be used afterwards.
    model.removeNode(at(model, "0.2"));
    EXPECT_FALSE(model.canDropMimeData(gone.get(), Qt::MoveAction, -1, 0, target));
    // Drag data for a node that is still there goes on working after another node was deleted.
    EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, target));
}

TEST(CollectionModelRoles, ShowsCaptionIconAndDataReference)
{
    // T has icon number 2 and a data reference; U has icon number 7 and no reference.
    EditableCollectionModel model;
    model.load(fileBytes("R|0|S|0|\nP|1|T|2|MS@MSab12\nP|1|U|7|\n"));
    QList<QIcon> icons;
    for (int i = 0; i < NodeIconCount; ++i) {
        QPixmap pixmap(4, 4);
        pixmap.fill(QColor(i * 40, 0, 0));
        icons << QIcon(pixmap);
    }
    model.setNodeIcons(icons);

    const QModelIndex t = model.indexFromNode(at(model, "0.0"));
    const QModelIndex u = model.indexFromNode(at(model, "0.1"));
    EXPECT_EQ(model.data(t).toString(), QStringLiteral("T"));
    // The number in the fourth field picks the icon by its place in the list. The cache key
    // identifies the icon, so no pixels need comparing.
    EXPECT_EQ(model.data(t, Qt::DecorationRole).value<QIcon>().cacheKey(), icons[2].cacheKey());
    EXPECT_EQ(model.data(t, CollectionModel::DataRefRole).toString(), QStringLiteral("MS@MSab12"));
    EXPECT_EQ(model.data(u, CollectionModel::IconIndexRole).toInt(), 7);
    // No icon is shown for number 7, but the number itself is still handed out by IconIndexRole.
    EXPECT_FALSE(model.data(u, Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(u, CollectionModel::DataRefRole).isValid());
    EXPECT_TRUE(model.flags(u) & Qt::ItemIsEditable);
}

TEST(CollectionModelFiles, LoadKeepsNodesBeforeAMalformedLine)
{
    EditableCollectionModel model;
    const auto result = model.load(fileBytes("R|0|S|0|\nP|1|T|1|\nP|5|U|1|\nP|1|V|1|\n"));
    // Lines are counted from 1. The third asks for depth 5 right after depth 1, so it has no
    // parent at level 4.
    EXPECT_EQ(result.errorLine, 3);
    EXPECT_EQ(result.problem.reason, ReadReason::TreeNoParent);
    EXPECT_EQ(result.errorText(), QStringLiteral("строка 3: нет узла уровня 4, к которому относится строка"));
    EXPECT_FALSE(result.ok());
    // Reading stops at the bad line. V is well formed but comes after it, so it is left out too.
    EXPECT_EQ(written(model), "R|0|S|0|\nP|1|T|1|\n");
}

// One section and below it a single line of nodes, depth + 1 in all. Line n holds the node of
// level n - 1.
QByteArray chain(int depth)
{
    QByteArray bytes = "R|0|S|0|\r\n";
    for (int d = 1; d <= depth; ++d)
        bytes += "P|" + QByteArray::number(d) + "|n|1|\r\n";
    return bytes;
}

// The tree view recurses once per level: nothing deeper than the bound is opened or made.
TEST(CollectionModelFiles, NothingDeeperThanTheBound)
{
    EditableCollectionModel model;
    EXPECT_TRUE(model.load(chain(1000)).ok());
    // The section is level 0, so 1000 levels below it make 1001 nodes.
    EXPECT_EQ(model.nodeCount(), 1001);

    const auto deeper = model.load(chain(1002));
    EXPECT_EQ(model.nodeCount(), 1001);
    EXPECT_EQ(deeper.errorLine, 1002);
    EXPECT_EQ(deeper.errorText(), QStringLiteral("строка 1002: узел глубже 1000 уровней"));

    TreeNode *deepest = model.section(0);
    // Follows the first child down, as the chain has one node on each level.
    while (deepest->childCount())
        deepest = deepest->child(0);
    ASSERT_EQ(deepest->level(), 1000);
    // A child here would be at level 1001. Under the parent, at level 999, the new node gets level
    // 1000 and is allowed.
    EXPECT_EQ(model.addSubsection(deepest), nullptr);
    EXPECT_NE(model.addSubsection(deepest->parent()), nullptr);

    // A subtree two levels high fits under level 998, not under level 999.
    TreeNode *section = model.addSection();
    // The inner call makes a node at level 1 and the outer one its child; parent() then steps back
    // to the first. So moved is the top of a subtree two levels high.
    TreeNode *moved = model.addSubsection(model.addSubsection(section))->parent();
    ASSERT_TRUE(model.cut(moved));
    // The depth of the whole subtree counts. Under level 999 moved itself would fit at 1000, but
    // its child would come to 1001.
    EXPECT_EQ(model.paste(deepest->parent()), CollectionModel::PasteResult::TooDeep);
    EXPECT_EQ(moved->parent(), section);
    // The refused paste left the cut pending, so no second cut is needed. Now moved gets level 999
    // and its child level 1000.
    EXPECT_EQ(model.paste(deepest->parent()->parent()), CollectionModel::PasteResult::Moved);
    EXPECT_EQ(moved->level(), 999);

    // A drop obeys the same bound.
    TreeNode *back = model.addSection();
    EXPECT_FALSE(model.mayMoveTo(moved, deepest->parent(), -1));
    // The target is the parent moved already has, where it was pasted as the last child. Row 0 is
    // therefore a real move to the front, not a drop in place.
    EXPECT_TRUE(model.mayMoveTo(moved, deepest->parent()->parent(), 0));
    EXPECT_TRUE(model.mayMoveTo(moved, back, -1));
}

TEST(CollectionModelFiles, LoadReportsBytesThatAreNotUtf8)
{
    EditableCollectionModel model;
    // The caption is three bytes, none of which begins a valid UTF-8 sequence with what follows
    // it.
    const auto result = model.load(fileBytes("R|0|S|0|\nP|1|\xcf\xf0\xe8|1|\n"));
    EXPECT_EQ(model.nodeCount(), 2);
    // No line was dropped, so errorLine stays 0 and both nodes are there. The bad text alone makes
    // ok() false, and the message names its line.
    EXPECT_EQ(result.errorLine, 0);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errorText(), QStringLiteral("строка 2: текст не в кодировке UTF-8"));
    // Shown and written back as U+FFFD, one for each sequence that is not UTF-8.
    EXPECT_EQ(at(model, "0.0")->caption(), QStringLiteral(u"\uFFFD\uFFFD\uFFFD"));
    // U+FFFD takes three bytes in UTF-8, so the three bytes read are written back as nine; the
    // original ones are not kept.
    EXPECT_EQ(written(model), "R|0|S|0|\nP|1|\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd|1|\n");
}

// The file is read a piece at a time; lines, characters and line ends cut between two pieces
// give the tree the bytes give.
TEST(CollectionModelFiles, LoadFileReadsWhatTheBytesHold)
{
    QByteArray bytes;
    // Every fiftieth line is a section, which gives 600 of them. The numbers vary in length,
    // letters take two or three bytes, and every third line ends in a bare LF. This spreads line
    // ends and characters over many offsets, so some may fall on the border between two pieces.
    for (int i = 0; i < 30000; ++i) {
        bytes += i % 50 ? "P|1|Подраздел № " + QByteArray::number(i) + "|2|MS@MS" + QByteArray::number(i % 9999) : "R|0|Раздел|0|";
        bytes += i % 3 ? "\r\n" : "\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SpisTree.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes what is still buffered, so loadFile sees the whole text.
    file.close();

    // Loaded in one go from memory, this tree is the measure for the one read from the file.
    EditableCollectionModel fromBytes;
    ASSERT_TRUE(fromBytes.load(bytes).ok());
    EditableCollectionModel fromFile;
    ASSERT_TRUE(fromFile.loadFile(path).ok());
    EXPECT_EQ(fromFile.nodeCount(), 30000);
    EXPECT_EQ(fromFile.treeFileBytes(), fromBytes.treeFileBytes());
    // The second section comes from i = 50, so its first child is number 51.
    EXPECT_EQ(at(fromFile, "1.0")->caption(), QStringLiteral("Подраздел № 51"));
}

TEST(CollectionModelFiles, SavesWholeAndNeverAnEmptyTree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SpisTree.txt"));
    EditableCollectionModel model;
    model.load(fileBytes(kTree));

    auto result = model.saveFile(path);
    EXPECT_TRUE(result.ok());
    // ok() says that nothing failed, written that the file was really replaced. The empty tree
    // below shows why both are needed.
    EXPECT_TRUE(result.written);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBytes(kTree));
    file.close();

    // An empty tree is not an error, but saving it leaves the earlier file in place, so a cleared
    // model can't wipe the collection on disk.
    model.clear();
    result = model.saveFile(path);
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.written);
    // The file was closed above, so opening it again reads from the start what is now at the path.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBytes(kTree)) << "the old tree stays on disk";
}

TEST(CollectionModelFiles, ReportsAFailedWriteAndAMissingFile)
{
    QTemporaryDir dir;
    EditableCollectionModel model;
    model.load(fileBytes(kTree));
    // The folder "none" is not made beforehand, and saving doesn't create it.
    const QString inMissingFolder = dir.filePath(QStringLiteral("none/SpisTree.txt"));
    const auto saved = model.saveFile(inMissingFolder);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.fileError, 0);
    EXPECT_FALSE(QFile::exists(inMissingFolder));

    const auto loaded = model.loadFile(inMissingFolder);
    // A missing file is reported by a flag of its own and doesn't clear the model: the seven nodes
    // of kTree stay.
    EXPECT_TRUE(loaded.missing);
    EXPECT_EQ(model.nodeCount(), 7) << "the tree stays as it was";
}

} // namespace
