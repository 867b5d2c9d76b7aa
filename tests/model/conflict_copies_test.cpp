/*
 * Checks how conflict copies are recognised by name and found on disk. parseConflictCopyName
 * splits one name into the original, the time and the device; findConflictCopies applies the
 * naming to a collection folder and its Res and gives paths relative to that folder. Files with no
 * content are enough for the search, so it goes by names.
 */
#include "model/conflict_copies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// when holds the expected time as yyyyMMddHHmmss digits, and device is empty for the maker that
// names none. Both are ignored where original is null.
struct NameCase {
    const char *name;
    const char *original; // nullptr: not a conflict copy
    const char *when;
    const char *device;
};

TEST(ConflictCopies, ParsesTheNamesOfBothMakers)
{
    // The mark is cut out and the extension after it goes back on:
    // a.b.sync-conflict-20270103-060758-AAAAAAA.rtf gives a.b.rtf. The seven characters of the
    // device must end the name or be followed by an extension, so SG54ANPx is refused. The last
    // two rows are a sync tool's temporary files, refused although they hold a full mark.
    const NameCase cases[] = {
        {"MSab12.sync-conflict-20270103-060758-SG54ANP", "MSab12", "20270103060758", "SG54ANP"},
        {"SpisTree.sync-conflict-20270103-060758-SG54ANP.txt", "SpisTree.txt", "20270103060758", "SG54ANP"},
        {"MSab12.pramo-conflict-20270103-060758", "MSab12", "20270103060758", ""},
        {"SpisTree.pramo-conflict-20261231-235959.txt", "SpisTree.txt", "20261231235959", ""},
        {"a.b.sync-conflict-20270103-060758-AAAAAAA.rtf", "a.b.rtf", "20270103060758", "AAAAAAA"},
        {"MSab12", nullptr, "", ""},
        {"MSab12.sync-conflict-20271303-060758-SG54ANP", nullptr, "", ""},  // no 13th month
        {"MSab12.sync-conflict-20270103-060758", nullptr, "", ""},          // a sync tool's names a device
        {"MSab12.sync-conflict-20270103-060758-SG54ANPx", nullptr, "", ""}, // tail after the device
        {".sync-conflict-20270103-060758-SG54ANP", nullptr, "", ""},        // no name before the mark
        {".syncthing.MSab12.sync-conflict-20270103-060758-SG54ANP.tmp", nullptr, "", ""},
        {"~syncthing~SpisTree.pramo-conflict-20270103-060758.txt.tmp", nullptr, "", ""},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ConflictCopy> parsed = parseConflictCopyName(QString::fromUtf8(c.name));
        // ASSERT, not EXPECT: a name parsed against expectation would leave c.original null for
        // the comparisons below.
        ASSERT_EQ(parsed.has_value(), c.original != nullptr);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->original.toStdString(), c.original);
        EXPECT_EQ(parsed->copy.toStdString(), c.name);
        EXPECT_EQ(parsed->when.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString(), c.when);
        EXPECT_EQ(parsed->device.toStdString(), c.device);
    }
}

TEST(ConflictCopies, FindsThemInTheFolderAndItsResOnly)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("Res"));
    root.mkpath(QStringLiteral("Other"));
    for (const char *name : {"SpisTree.txt", "SpisTree.sync-conflict-20270103-060758-SG54ANP.txt", "Res/MSab12",
                             "Res/MSab12.sync-conflict-20270103-070000-SG54ANP", "Res/MSab12.pramo-conflict-20270103-060000",
                             "Res/.syncthing.MSab12.tmp", "Other/MSx.sync-conflict-20270103-060758-SG54ANP"}) {
        QFile file(root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::vector<std::string> found;
    for (const ConflictCopy &c : findConflictCopies(dir.path()))
        found.push_back(c.original.toStdString() + " <- " + c.copy.toStdString());
    // The order is part of the check: Res/MSab12 comes before SpisTree.txt, and its copy of 06:00
    // before that of 07:00. The temporary file in Res and the copy in Other do not appear.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Res/MSab12 <- Res/MSab12.pramo-conflict-20270103-060000",
                         "Res/MSab12 <- Res/MSab12.sync-conflict-20270103-070000-SG54ANP",
                         "SpisTree.txt <- SpisTree.sync-conflict-20270103-060758-SG54ANP.txt",
                     }));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(findConflictCopies(root.filePath(QStringLiteral("missing"))).empty());
}

} // namespace
