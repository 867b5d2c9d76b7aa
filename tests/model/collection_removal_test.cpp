/*
 * Checks which folders a removal refuses, and what it takes, leaves and reports when it goes
 * ahead. A Place builds a temporary tree with one file outside the collection, CollectionRemoval
 * acts on it, and the folder, the trash and that outside file are compared with what was expected.
 * RefusalTest runs folders that must stay untouched; DisposalTest runs its layouts through
 * permanent deletion and through trashes in different states. XDG_DATA_HOME and the current folder
 * steer where things go; both belong to the whole process, so they are put back before the next
 * test.
 */
#include "model/collection_removal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Result = CollectionRemoval::Result;
using Disposal = CollectionRemoval::Disposal;

// Text that the removal accepts as a readable tree file. Under a name that was not asked for, or
// reached through a link, the same text does not make a file the collection's, and several cases
// below rely on that.
constexpr const char *kTree = "R|0|A|0|\r\nP|1|A1|1|MS@MSabcd\r\n";

// Creates the file or empties an old one, then writes bytes. The parent folder must exist already,
// since open does not make it. ASSERT_TRUE returns from this helper alone: a failed open is
// recorded and the calling test runs on.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs body with the desktop trash of the test's own, or with none that can be made.
template <typename Body>
void withTrash(const QString &dataHome, Body body)
{
    // An unset variable and an empty one both read back as an empty QByteArray, so wasSet tells
    // them apart and an unset one is removed again afterwards.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    // A failed ASSERT inside body returns from the lambda, so the lines below still restore the
    // variable; an exception would skip them.
    body();
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
}

// Hidden brings in names such as .stfolder, and System brings in links whose target is gone;
// without them a leftover could go unseen. Leaving out . and .. lets an empty folder give an empty
// list.
constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(kEverything);
}

// Every path below root, links not followed, sorted.
QStringList everything(const QString &root)
{
    QStringList out;
    QDirIterator it(root, kEverything, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, and snapshots from before and after are compared as lists.
    out.sort();
    return out;
}

// A folder with a file outside every candidate: a deletion that follows a link reaches it.
struct Place {
    QTemporaryDir dir;
    QString path(const QString &relative) const { return dir.filePath(relative); }
    Place()
    {
        QDir(dir.path()).mkpath(QStringLiteral("outside/deep"));
        touch(path(QStringLiteral("outside/deep/keep.txt")));
    }
    // Builds a saved collection: a readable tree file and a Res with one content file and two
    // links that lead outside. QFile::link takes the target first and the link's own path second.
    void collection(const QString &name)
    {
        QDir(dir.path()).mkpath(name + QStringLiteral("/Res"));
        touch(path(name + QStringLiteral("/SpisTree.txt")), kTree);
        touch(path(name + QStringLiteral("/Res/MSabcd")));
        // Links inside to a folder and a file outside.
        QFile::link(path(QStringLiteral("outside")), path(name + QStringLiteral("/Res/linked_folder")));
        QFile::link(path(QStringLiteral("outside/deep/keep.txt")), path(name + QStringLiteral("/Res/linked_file")));
    }
    bool outsideIntact() const { return QFileInfo::exists(path(QStringLiteral("outside/deep/keep.txt"))); }
};

// make is a plain function pointer, so the lambdas of the cases cannot capture; they get the Place
// to fill as an argument.
struct RefusalCase {
    const char *name;
    void (*make)(Place &);
    const char *target; // relative to the place; "" for an empty path
    Result expected;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, TouchesNothing)
{
    const RefusalCase &c = GetParam();
    Place place;
    c.make(place);
    // The empty target has to arrive as an empty path: joined to the place it would name the
    // temporary folder itself.
    const QString target = *c.target ? place.path(QLatin1String(c.target)) : QString();
    const QStringList before = everything(place.dir.path());
    EXPECT_EQ(CollectionRemoval::check(target), c.expected);
    QTemporaryDir data;
    withTrash(data.path(), [&] {
        // Both disposals can run on one place because a refusal changes nothing; if the first pass
        // took something, the comparison at the end would show it.
        for (const Disposal d : {Disposal::Permanent, Disposal::TrashWhenPossible})
            EXPECT_EQ(CollectionRemoval::remove(target, d).result, c.expected);
    });
    // Not even an empty Trash folder may appear, so the refusal has to come before a trash is
    // prepared.
    EXPECT_TRUE(entries(data.path()).isEmpty()) << "nothing went to the trash";
    EXPECT_TRUE(place.outsideIntact());
    EXPECT_EQ(everything(place.dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusalTest,
    ::testing::Values(
        RefusalCase{"folder_without_res", [](Place &p) { QDir().mkpath(p.path("plain/sub")); }, "plain",
                    Result::NotCollection},
        RefusalCase{"res_is_a_file",
                    [](Place &p) {
                        QDir().mkpath(p.path("c"));
                        touch(p.path("c/Res"));
                    },
                    "c", Result::NotCollection},
        RefusalCase{"res_is_a_link",
                    [](Place &p) {
                        // The link leads to a real folder, so a check that follows links would
                        // take it for Res.
                        QDir().mkpath(p.path("c"));
                        QFile::link(p.path("outside"), p.path("c/Res"));
                    },
                    "c", Result::NotCollection},
        // Res and more, but no tree file: whatever it is, it is not ours.
        RefusalCase{"res_but_no_tree_file",
                    [](Place &p) {
                        QDir().mkpath(p.path("c/Res"));
                        QDir().mkpath(p.path("c/docs"));
                        touch(p.path("c/Res/MSabcd"));
                        touch(p.path("c/important.txt"));
                    },
                    "c", Result::NoTreeFile},
        RefusalCase{"empty_res_beside_other_files",
                    [](Place &p) {
                        // An empty Res counts as a never saved collection in DisposalTest, alone
                        // or beside a sync tool's files. Here one file of the user's turns the
                        // answer into NoTreeFile.
                        QDir().mkpath(p.path("c/Res"));
                        touch(p.path("c/important.txt"));
                    },
                    "c", Result::NoTreeFile},
        RefusalCase{"leftover_named_files_but_no_tree_file",
                    [](Place &p) {
                        QDir().mkpath(p.path("c/Res"));
                        touch(p.path("c/SpisTree.txt.damaged"));
                    },
                    "c", Result::NoTreeFile},
        RefusalCase{"tree_file_does_not_read",
                    [](Place &p) {
                        // Something does sit under the tree file's name, so the answer is
                        // TreeFileDamaged and not NoTreeFile; a folder or a link under that name
                        // gets the same answer.
                        QDir().mkpath(p.path("c/Res"));
                        touch(p.path("c/SpisTree.txt"), "some notes\r\nof the user\r\n");
                    },
                    "c", Result::TreeFileDamaged},
        RefusalCase{"tree_file_is_a_folder",
                    [](Place &p) {
                        QDir().mkpath(p.path("c/Res"));
                        QDir().mkpath(p.path("c/SpisTree.txt"));
                    },
                    "c", Result::TreeFileDamaged},
        RefusalCase{"tree_file_is_a_link",
                    [](Place &p) {
                        QDir().mkpath(p.path("c/Res"));
                        // What the link reaches is a readable tree, so this refusal rests on the
                        // link alone.
                        touch(p.path("outside/tree.txt"), kTree);
                        QFile::link(p.path("outside/tree.txt"), p.path("c/SpisTree.txt"));
                    },
                    "c", Result::TreeFileDamaged},
        RefusalCase{"missing", [](Place &) {}, "gone", Result::NotCollection},
        RefusalCase{"a_file", [](Place &p) { touch(p.path("file")); }, "file", Result::NotCollection},
        RefusalCase{"empty_path", [](Place &) {}, "", Result::NotCollection},
        RefusalCase{"link_to_a_collection",
                    [](Place &p) {
                        p.collection("real");
                        QFile::link(p.path("real"), p.path("link"));
                    },
                    "link", Result::SymbolicLink},
        RefusalCase{"link_with_trailing_separator",
                    [](Place &p) {
                        // With a separator at the end, POSIX resolves the link and a lookup of the
                        // path sees the real folder. The answer must still be SymbolicLink, as for
                        // the path without the separator.
                        p.collection("real");
                        QFile::link(p.path("real"), p.path("link"));
                    },
                    "link/", Result::SymbolicLink}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CollectionRemoval, RefusesARelativePath)
{
    Place place;
    place.collection(QStringLiteral("c"));
    const QString saved = QDir::currentPath();
    // From here "c" does lead to a real collection, so the refusal comes from the path being
    // relative and not from a folder that is not there.
    QDir::setCurrent(place.dir.path());
    EXPECT_EQ(CollectionRemoval::remove(QStringLiteral("c"), Disposal::Permanent).result, Result::NotCollection);
    // Put back before place is destroyed, or the process would be left standing in a deleted
    // folder.
    QDir::setCurrent(saved);
    EXPECT_TRUE(QFileInfo(place.path(QStringLiteral("c/Res"))).isDir());
}

TEST(CollectionRemoval, LinkedCollectionStaysWhole)
{
    Place place;
    place.collection(QStringLiteral("real"));
    QFile::link(place.path(QStringLiteral("real")), place.path(QStringLiteral("link")));
    EXPECT_EQ(CollectionRemoval::remove(place.path(QStringLiteral("link")), Disposal::Permanent).result,
              Result::SymbolicLink);
    // Both ends are looked at: the collection behind the link keeps its content, and the link
    // itself is still there.
    EXPECT_TRUE(QFileInfo::exists(place.path(QStringLiteral("real/Res/MSabcd"))));
    EXPECT_TRUE(QFileInfo(place.path(QStringLiteral("link"))).isSymLink());
}

TEST(CollectionRemoval, PermanentDeletionRemovesLinksNotWhatTheyReach)
{
    Place place;
    place.collection(QStringLiteral("c"));
    EXPECT_EQ(CollectionRemoval::check(place.path(QStringLiteral("c"))), Result::Removable);
    EXPECT_EQ(CollectionRemoval::remove(place.path(QStringLiteral("c")), Disposal::Permanent).result, Result::Deleted);
    // The two links in Res have to go as entries of their own; if they were skipped, Res would not
    // be empty and the folder could not be removed.
    EXPECT_FALSE(QFileInfo::exists(place.path(QStringLiteral("c"))));
    EXPECT_TRUE(place.outsideIntact());
}

TEST(CollectionRemoval, TrashKeepsTheFolderWithItsLinks)
{
    Place place;
    place.collection(QStringLiteral("c"));
    // The desktop trash of this test, not the user's.
    QTemporaryDir data;
    CollectionRemoval::Outcome outcome;
    // No disposal is passed, so the result below also fixes the default: the trash is tried.
    withTrash(data.path(), [&] { outcome = CollectionRemoval::remove(place.path(QStringLiteral("c"))); });
    EXPECT_EQ(outcome.result, Result::MovedToTrash);
    EXPECT_EQ(outcome.kept, QStringList());
    EXPECT_FALSE(QFileInfo::exists(place.path(QStringLiteral("c"))));
    // The desktop trash keeps what it holds in Trash/files below the data folder, under the old
    // name while that name is free. The trash is new here, so c keeps its name.
    const QString trashed = data.filePath(QStringLiteral("Trash/files/c"));
    EXPECT_TRUE(QFileInfo::exists(trashed + QStringLiteral("/Res/MSabcd")));
    // The link must arrive as a link; a trash that copied what it reaches would leave a folder
    // here.
    EXPECT_TRUE(QFileInfo(trashed + QStringLiteral("/Res/linked_folder")).isSymLink());
    EXPECT_TRUE(place.outsideIntact());
}

} // namespace

namespace {

// The state of the trash a case meets. None goes with permanent deletion and still gets an
// ordinary data folder, so there the disposal alone decides that nothing is moved to the trash.
enum class Trash { None, Usable, NotYetMade, Unusable };

struct DisposalCase {
    const char *name;
    Disposal disposal;
    Trash trash;
    Result expected;
};

void PrintTo(const DisposalCase &c, std::ostream *os) { *os << c.name; }

// Runs body with the trash of the case: a trash of the test's own, or one that cannot be made.
// The data folder of the desktop: a new account may not have one yet.
QString trashHome(const DisposalCase &c, const QTemporaryDir &data)
{
    // The tests look for trashed files under this same path, so it has to match what inTrashOf
    // puts in XDG_DATA_HOME. For Unusable they do not look, since nothing can arrive there.
    return c.trash == Trash::NotYetMade ? data.filePath(QStringLiteral("new/share")) : data.path();
}

// Where no trash can be made, Qt takes the current folder for one: nothing may land there.
template <typename Body>
void inTrashOf(const DisposalCase &c, const QTemporaryDir &data, Body body)
{
    // An empty folder of the test's own as the current one: whatever lands in it shows up in the
    // check at the end.
    QTemporaryDir current;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(current.path());
    if (c.trash == Trash::Unusable) {
        // A regular file stands where a parent folder would be needed, so file/xdg cannot be made.
        // Unlike a folder without write permission, this also holds when the tests run as root.
        touch(data.filePath(QStringLiteral("file")));
        withTrash(data.filePath(QStringLiteral("file/xdg")), body);
    } else {
        withTrash(trashHome(c, data), body);
    }
    // The current folder is put back before the QTemporaryDir goes at the end of this function;
    // the check below uses its absolute path and does not depend on the order.
    QDir::setCurrent(saved);
    EXPECT_EQ(entries(current.path()), QStringList()) << "nothing went to the current folder";
}

// Each DisposalTest body runs once for each of these rows. The last row asks for the trash and
// expects Deleted: where no trash can be made, the removal deletes for good and reports that.
const DisposalCase kDisposals[] = {
    {"permanent", Disposal::Permanent, Trash::None, Result::Deleted},
    {"trash", Disposal::TrashWhenPossible, Trash::Usable, Result::MovedToTrash},
    {"trash_in_a_data_folder_not_yet_made", Disposal::TrashWhenPossible, Trash::NotYetMade, Result::MovedToTrash},
    {"trash_unusable", Disposal::TrashWhenPossible, Trash::Unusable, Result::Deleted},
};

class DisposalTest : public ::testing::TestWithParam<DisposalCase> {};

// A folder the user keeps more in than the collection: only the collection's own files go, and
// the folder stays with the rest.
TEST_P(DisposalTest, TakesOnlyTheCollectionsOwnFiles)
{
    const DisposalCase &c = GetParam();
    Place place;
    const QString folder = place.path(QStringLiteral("c"));
    place.collection(QStringLiteral("c"));
    QDir(folder).mkpath(QStringLiteral("Res/deeper"));
    touch(folder + QStringLiteral("/Res/deeper/IMabcd"));
    touch(folder + QStringLiteral("/Other.txt"), kTree); // saved under another name
    // Leftovers count as the collection's by the form of their names: a tree name asked for plus
    // .damaged, with or without a number, or a .pramo-save- mark with six characters after it. The
    // save mark is enough even on notes.txt, which is no tree file.
    const QStringList ours{QStringLiteral("SpisTree.txt"), QStringLiteral("Res"), QStringLiteral("Other.txt"),
                           QStringLiteral("SpisTree.txt.damaged"), QStringLiteral("SpisTree.txt.damaged.2"),
                           QStringLiteral("Other.txt.damaged"), QStringLiteral("SpisTree.txt.pramo-save-Ab12cD"),
                           QStringLiteral("notes.txt.pramo-save-xyz123")};
    // The first three names exist already; from index 3 on they are the five leftovers.
    for (const QString &name : ours.mid(3))
        touch(folder + QLatin1Char('/') + name);
    // Near misses that must stay: .damaged.x and .damaged. have no number, and .pramo-save-abc has
    // three characters after the mark instead of six.
    QStringList others{QStringLiteral("important.txt"), QStringLiteral("docs"), QStringLiteral(".hidden"),
                       QStringLiteral("Third.txt"), // a tree file of a name not asked for
                       QStringLiteral("Third.txt.damaged"), QStringLiteral("SpisTree.txt.damaged.x"),
                       QStringLiteral("SpisTree.txt.damaged."), QStringLiteral("SpisTree.txt.pramo-save-abc"),
                       QStringLiteral("linked_file"), // a link beside the collection
                       QStringLiteral("SpisTree.txt.damaged.3")};
    QDir(folder).mkpath(QStringLiteral("docs/inner"));
    touch(folder + QStringLiteral("/docs/inner/keep.txt"));
    touch(folder + QStringLiteral("/important.txt"));
    // Indexes 2 to 7, from .hidden to SpisTree.txt.pramo-save-abc. They get readable tree text, so
    // content alone must not make them the collection's. The last two names become links below.
    for (const QString &name : others.mid(2, 6))
        touch(folder + QLatin1Char('/') + name, kTree);
    QFile::link(place.path(QStringLiteral("outside")), folder + QStringLiteral("/linked_file"));
    // A link named like a leftover is no file of ours.
    QFile::link(place.path(QStringLiteral("outside/deep/keep.txt")), folder + QStringLiteral("/SpisTree.txt.damaged.3"));
    const QStringList otherContents = everything(folder + QStringLiteral("/docs"));

    QTemporaryDir data;
    CollectionRemoval::Outcome outcome;
    // Other.txt goes because it is named here; Third.txt has the same text, is not named and
    // stays.
    const QStringList trees{QStringLiteral("SpisTree.txt"), QStringLiteral("Other.txt")};
    inTrashOf(c, data, [&] {
        EXPECT_EQ(CollectionRemoval::check(folder, trees), Result::Removable);
        outcome = CollectionRemoval::remove(folder, c.disposal, trees);
    });
    EXPECT_EQ(outcome.result, c.expected);
    others.sort();
    QStringList kept = outcome.kept;
    kept.sort();
    // kept has to name exactly what stays in the folder, as plain entry names; docs stands for its
    // whole content. Sorting both sides leaves the order of the report open.
    EXPECT_EQ(kept, others);
    QStringList left = entries(folder);
    left.sort();
    EXPECT_EQ(left, others) << "the folder keeps the rest";
    EXPECT_EQ(everything(folder + QStringLiteral("/docs")), otherContents);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/SpisTree.txt.damaged.3")).isSymLink());
    EXPECT_TRUE(place.outsideIntact());
    if (c.expected == Result::MovedToTrash) {
        const QString trashed = trashHome(c, data) + QStringLiteral("/Trash/files");
        // As the folder itself stays, its entries go to the trash one by one and lie directly in
        // Trash/files, not below c.
        EXPECT_TRUE(QFileInfo::exists(trashed + QStringLiteral("/Res/deeper/IMabcd")));
        QStringList inTrash = entries(trashed);
        inTrash.sort();
        QStringList expected = ours;
        expected.sort();
        // The whole list is compared, so a file of the user's that went to the trash would fail
        // here too.
        EXPECT_EQ(inTrash, expected);
    }
}

// A folder a sync tool keeps: the tool's own files stay, unnamed, and keep the folder; the tree
// file's conflict copies and a tree file being received go with the collection.
TEST_P(DisposalTest, ASyncedFolderKeepsTheSyncToolsFiles)
{
    const DisposalCase &c = GetParam();
    // Each pass builds a new Place, because the removal uses up the collection.
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved" : "never saved");
        Place place;
        const QString folder = place.path(QStringLiteral("c"));
        place.collection(QStringLiteral("c"));
        if (!saved) {
            // As CREATE_B leaves it: an empty Res and no tree file.
            QDir(folder + QStringLiteral("/Res")).removeRecursively();
            // Res is made anew because removeRecursively takes the folder too, with the file and
            // links that collection() put in it.
            QDir(folder).mkdir(QStringLiteral("Res"));
            QFile::remove(folder + QStringLiteral("/SpisTree.txt"));
        }
        const QStringList tools{QStringLiteral(".stfolder"), QStringLiteral(".stignore"), QStringLiteral(".stversions"),
                                QStringLiteral(".dropbox.attr")};
        QDir(folder).mkpath(QStringLiteral(".stfolder"));
        QDir(folder).mkpath(QStringLiteral(".stversions/Res"));
        // It lies in a folder called Res and is named after a content file, yet it belongs to the
        // sync tool's store and must stay.
        touch(folder + QStringLiteral("/.stversions/Res/MSabcd~20270103-060758"));
        touch(folder + QStringLiteral("/.stignore"));
        touch(folder + QStringLiteral("/.dropbox.attr"));
        if (saved) {
            for (const QString &name : {QStringLiteral("SpisTree.sync-conflict-20270103-060758-SG54ANP.txt"),
                                        QStringLiteral("SpisTree.pramo-conflict-20270103-060758.txt"),
                                        QStringLiteral(".syncthing.SpisTree.txt.tmp")})
                touch(folder + QLatin1Char('/') + name, kTree);
            // Nothing in Res is sorted by name: Res goes whole, with this half-received file in
            // it.
            touch(folder + QStringLiteral("/Res/.syncthing.MSabcd.tmp"));
        }

        QTemporaryDir data;
        CollectionRemoval::Outcome outcome;
        inTrashOf(c, data, [&] {
            // Without a list of tree names SpisTree.txt is what is looked for. In the never saved
            // pass there is none, and the sync tool's files beside Res do not turn the answer into
            // NoTreeFile.
            EXPECT_EQ(CollectionRemoval::check(folder), Result::Removable);
            outcome = CollectionRemoval::remove(folder, c.disposal);
        });
        EXPECT_EQ(outcome.result, c.expected);
        // Four entries stay and kept is still empty: kept lists the user's files, not those of a
        // sync tool.
        EXPECT_EQ(outcome.kept, QStringList());
        QStringList left = entries(folder);
        left.sort();
        QStringList expected = tools;
        expected.sort();
        EXPECT_EQ(left, expected);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.stversions/Res/MSabcd~20270103-060758")));
    }
}

// What CREATE_B leaves of a collection never saved, and a collection alone in its folder: the
// folder goes whole, so that the trash gives it back whole.
TEST_P(DisposalTest, FolderOfTheCollectionAloneGoesWhole)
{
    const DisposalCase &c = GetParam();
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "never saved");
        Place place;
        const QString folder = place.path(QStringLiteral("c"));
        QDir(place.dir.path()).mkpath(QStringLiteral("c/Res"));
        if (saved) {
            touch(folder + QStringLiteral("/SpisTree.txt"), kTree);
            touch(folder + QStringLiteral("/Res/MSabcd"));
            // A leftover belongs to the collection, so the folder still counts as holding nothing
            // else.
            touch(folder + QStringLiteral("/SpisTree.txt.damaged"));
        }
        QTemporaryDir data;
        CollectionRemoval::Outcome outcome;
        inTrashOf(c, data, [&] { outcome = CollectionRemoval::remove(folder, c.disposal); });
        EXPECT_EQ(outcome.result, c.expected);
        EXPECT_EQ(outcome.kept, QStringList());
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(place.outsideIntact());
        if (c.expected == Result::MovedToTrash) {
            // Here the trash holds c with Res inside it, unlike the entry by entry move from a
            // folder that stays.
            EXPECT_TRUE(QFileInfo(trashHome(c, data) + QStringLiteral("/Trash/files/c/Res")).isDir());
        }
        if (c.trash == Trash::NotYetMade) {
            for (const char *made : {"new", "new/share", "new/share/Trash"}) {
                // The word struct is needed because the function stat hides the type of the same
                // name.
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(data.filePath(QLatin1String(made))).constData(), &st), 0);
                // The mask drops the file type bits: a folder with mode 040700 gives 0700. Folders
                // made with the usual 0777 and a umask of 022 would give 0755 and fail.
                EXPECT_EQ(st.st_mode & 0777, 0700u) << made << " is made private to the user";
            }
        }
    }
}

// The names become parts of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Disposals, DisposalTest, ::testing::ValuesIn(kDisposals),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
