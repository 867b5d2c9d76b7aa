/*
 * Runs CollectionRemoval::check and remove on real files in a temporary tree and compares both the
 * returned result and what is left on disk. Each test builds a Place, which holds a file outside
 * the folder to be removed, and most then fill a collection whose links lead to that file and its
 * folder. The refusal cases expect check and remove to give the same answer and to change nothing.
 * The later tests cover a relative path, a linked collection, permanent deletion and the trash.
 * Two of them change process-wide state, the current directory and XDG_DATA_HOME, and put it back
 * before they end.
 */
#include "model/collection_removal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Result = CollectionRemoval::Result;
using Disposal = CollectionRemoval::Disposal;

// The parent folder must already exist, since QFile creates no folders. A failed assertion leaves
// just this helper, so the calling test is marked as failed but runs on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A folder with a file outside every candidate: a deletion that follows a link reaches it.
struct Place {
    // Owns the whole tree: its destructor deletes the folder when the Place goes out of scope.
    QTemporaryDir dir;
    QString path(const QString &relative) const { return dir.filePath(relative); }
    Place()
    {
        QDir(dir.path()).mkpath(QStringLiteral("outside/deep"));
        touch(path(QStringLiteral("outside/deep/keep.txt")));
    }
    // Makes a folder that passes as a collection: a real subfolder Res is what separates it from
    // the refused folders in the table below. The links give a deletion two ways to stray, one
    // through a folder and one through a file.
    void collection(const QString &name)
    {
        QDir(dir.path()).mkpath(name + QStringLiteral("/Res"));
        touch(path(name + QStringLiteral("/SpisTree.txt")));
        touch(path(name + QStringLiteral("/Res/MSabcd")));
        // Links inside to a folder and a file outside.
        QFile::link(path(QStringLiteral("outside")), path(name + QStringLiteral("/Res/linked_folder")));
        // QFile::link takes the existing target first and the name of the new link second.
        QFile::link(path(QStringLiteral("outside/deep/keep.txt")), path(name + QStringLiteral("/linked_file")));
    }
    bool outsideIntact() const { return QFileInfo::exists(path(QStringLiteral("outside/deep/keep.txt"))); }
};

struct RefusalCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table may capture nothing and get the Place
    // as an argument.
    void (*make)(Place &);
    const char *target; // relative to the place; "" for an empty path
    Result expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RefusalCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, TouchesNothing)
{
    const RefusalCase &c = GetParam();
    Place place;
    c.make(place);
    // An empty name must not go through path(), which would turn it into the temporary folder
    // itself, an existing folder and so a different case.
    const QString target = *c.target ? place.path(QLatin1String(c.target)) : QString();
    // Lists the top level alone, in the default order by name, so the two lists can be compared
    // directly. Changes deeper down are caught by the separate checks of keep.txt and MSabcd.
    const QStringList before = QDir(place.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(CollectionRemoval::check(target), c.expected);
    // Both disposals run on one tree. This works because a refusal has to leave the tree as it was
    // for the second call.
    for (const Disposal d : {Disposal::Permanent, Disposal::TrashWhenPossible})
        EXPECT_EQ(CollectionRemoval::remove(target, d), c.expected);
    EXPECT_TRUE(place.outsideIntact());
    EXPECT_EQ(QDir(place.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Holds just for the cases that built "real", where the link's target must keep its contents.
    if (QFileInfo(place.path(QStringLiteral("real"))).isDir()) {
        EXPECT_TRUE(QFileInfo::exists(place.path(QStringLiteral("real/Res/MSabcd"))));
    }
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
                        QDir().mkpath(p.path("c"));
                        // The link leads to an existing folder, so a test for a folder that
                        // follows links would accept this Res.
                        QFile::link(p.path("outside"), p.path("c/Res"));
                    },
                    "c", Result::NotCollection},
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
                        p.collection("real");
                        // With the closing separator the system resolves "link/" to the folder
                        // behind the link, so a plain link test on that path would miss it.
                        QFile::link(p.path("real"), p.path("link"));
                    },
                    "link/", Result::SymbolicLink}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CollectionRemoval, RefusesARelativePath)
{
    Place place;
    place.collection(QStringLiteral("c"));
    const QString saved = QDir::currentPath();
    // From here "c" does name a real collection, so the refusal can come from the form of the path
    // and not from a missing folder.
    QDir::setCurrent(place.dir.path());
    EXPECT_EQ(CollectionRemoval::remove(QStringLiteral("c"), Disposal::Permanent), Result::NotCollection);
    // The current directory belongs to the whole process; it is put back before Place deletes the
    // folder it points to.
    QDir::setCurrent(saved);
    EXPECT_TRUE(QFileInfo(place.path(QStringLiteral("c/Res"))).isDir());
}

TEST(CollectionRemoval, LinkedCollectionStaysWhole)
{
    Place place;
    place.collection(QStringLiteral("real"));
    QFile::link(place.path(QStringLiteral("real")), place.path(QStringLiteral("link")));
    EXPECT_EQ(CollectionRemoval::remove(place.path(QStringLiteral("link")), Disposal::Permanent), Result::SymbolicLink);
    EXPECT_TRUE(QFileInfo::exists(place.path(QStringLiteral("real/Res/MSabcd"))));
    // The link itself must survive too, not just the folder it leads to.
    EXPECT_TRUE(QFileInfo(place.path(QStringLiteral("link"))).isSymLink());
}

TEST(CollectionRemoval, PermanentDeletionRemovesLinksNotWhatTheyReach)
{
    Place place;
    place.collection(QStringLiteral("c"));
    EXPECT_EQ(CollectionRemoval::check(place.path(QStringLiteral("c"))), Result::Removable);
    EXPECT_EQ(CollectionRemoval::remove(place.path(QStringLiteral("c")), Disposal::Permanent), Result::Deleted);
    EXPECT_FALSE(QFileInfo::exists(place.path(QStringLiteral("c"))));
    EXPECT_TRUE(place.outsideIntact());
}

TEST(CollectionRemoval, TrashKeepsTheFolderWithItsLinks)
{
    Place place;
    place.collection(QStringLiteral("c"));
    // The desktop trash of this test, not the user's.
    QTemporaryDir data;
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag is
    // needed to restore the right one of the two.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // No disposal is passed, so this also fixes the default: the folder goes to the trash.
    const Result result = CollectionRemoval::remove(place.path(QStringLiteral("c")));
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(result, Result::MovedToTrash);
    EXPECT_FALSE(QFileInfo::exists(place.path(QStringLiteral("c"))));
    // The desktop trash keeps its items in Trash/files under the data folder. This trash is new,
    // so no earlier item can force another name than "c".
    const QString trashed = data.filePath(QStringLiteral("Trash/files/c"));
    EXPECT_TRUE(QFileInfo::exists(trashed + QStringLiteral("/Res/MSabcd")));
    // The link has to arrive as a link, not as a copy of the folder it leads to.
    EXPECT_TRUE(QFileInfo(trashed + QStringLiteral("/Res/linked_folder")).isSymLink());
    EXPECT_TRUE(place.outsideIntact());
}

} // namespace
