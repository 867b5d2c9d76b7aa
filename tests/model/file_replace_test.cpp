/*
 * Exercises the guarded replace of a file on disk, first directly and then through the collection
 * list and the settings. Each test writes a file into its own temporary folder, lets the program
 * take note of it, changes it from outside or not, and then saves. The outcome is read back from
 * disk: either the file holds the new bytes, or it is untouched and a conflict copy holds them.
 * The order matters, since the record has to be taken before the outside change for there to be a
 * difference to find.
 */
#include "model/document/file_replace.h"

#include "formats/settings_file.h"
#include "model/collection_list_store.h"
#include "model/settings_store.h"
#include "platform/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

// A file is replaced only while it holds what the program read; otherwise it stays and the
// program's bytes go beside it.
namespace {

// A file that cannot be opened yields a marker text, so a missing file never compares equal to an
// emptied one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opening with WriteOnly truncates, so nothing of a longer earlier content stays. The bytes reach
// the disk when `f` closes on return, before the caller looks at the file again. A failed ASSERT
// leaves only this helper, not the calling test.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Moves the file's time, as a rewrite by someone else a while later would.
void age(const QString &path, int seconds)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The time goes back rather than forward. That is enough to make it differ from the recorded
    // one, even when the test rewrites the file within the same tick of the clock.
    const utimbuf times{st.st_atime - seconds, st.st_mtime - seconds};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// The conflict copies beside the file (its name with the mark).
QStringList copiesBeside(const QString &path)
{
    const QFileInfo info(path);
    // Only the last suffix is left out of the pattern: "SpisTree.txt" is looked up as
    // "SpisTree.pramo-conflict-*", and "MSab12", which has none, as "MSab12.pramo-conflict-*".
    return QDir(info.path()).entryList({info.completeBaseName() + QStringLiteral(".pramo-conflict-*")}, QDir::Files);
}

// A fixed time makes the name of the copy predictable: this one gives the mark 20270103-060758.
const QDateTime kNow(QDate(2027, 1, 3), QTime(6, 7, 58));

} // namespace

TEST(FileReplace, ReplacesOnlyWhatStillHoldsWhatWasRead)
{
    enum class After { Nothing, SameBytesRetouched, OtherBytesSameSize, OtherSize, Removed, Emptied, NeverRead };
    const struct {
        const char *name;
        After after;
        bool replaced;
    } cases[] = {
        {"untouched", After::Nothing, true},
        {"the same bytes written again", After::SameBytesRetouched, true},
        {"other bytes of the same size", After::OtherBytesSameSize, false},
        {"another size", After::OtherSize, false},
        {"removed", After::Removed, true},
        {"emptied", After::Emptied, true},
        {"there but never read", After::NeverRead, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a new folder, so a copy left by one case cannot be counted in the next.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MSab12"));
        write(path, "read");
        std::optional<FileRecord> record = FileRecord::of(path, "read");
        // What the file must still hold if it is not replaced. Only the refused cases that rewrite
        // the file update it; for a removed or emptied file the value is not looked at.
        QByteArray onDisk = "read";
        switch (c.after) {
        case After::Nothing: break;
        case After::SameBytesRetouched: age(path, 30); break;
        // "othr" is as long as "read", so the size cannot give the change away, and the moved time
        // rules out a match by time as well.
        case After::OtherBytesSameSize: onDisk = "othr"; write(path, onDisk); age(path, 30); break;
        case After::OtherSize: onDisk = "other text"; write(path, onDisk); break;
        case After::Removed: QFile::remove(path); break;
        case After::Emptied: write(path, ""); break;
        case After::NeverRead: record.reset(); break;
        }
        const FileReplace r = replaceUnlessChanged(path, record, "mine", kNow);
        // A refused replace is not a file error: the code stays 0, and the refusal shows in
        // replaced() and in the path of the copy.
        EXPECT_EQ(r.fileError, 0);
        EXPECT_EQ(r.replaced(), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(contents(path), "mine");
            EXPECT_TRUE(copiesBeside(path).isEmpty());
        } else {
            EXPECT_EQ(contents(path), onDisk);
            EXPECT_EQ(r.conflictCopy, dir.filePath(QStringLiteral("MSab12.pramo-conflict-20270103-060758")));
            EXPECT_EQ(contents(r.conflictCopy), "mine");
        }
    }
}

TEST(FileReplace, TheCopyKeepsTheFilesModeAndNeverOverwritesAnother)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SpisTree.txt"));
    write(path, "theirs");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // The name that the copy would take at kNow is already in use, so the second is counted on
    // from 58 to 59, and the suffix .txt stays last.
    const QString first = dir.filePath(QStringLiteral("SpisTree.pramo-conflict-20270103-060758.txt"));
    write(first, "an earlier copy");

    const FileReplace r = replaceUnlessChanged(path, std::nullopt, "mine", kNow);
    EXPECT_EQ(r.conflictCopy, dir.filePath(QStringLiteral("SpisTree.pramo-conflict-20270103-060759.txt")));
    EXPECT_EQ(contents(r.conflictCopy), "mine");
    EXPECT_EQ(contents(first), "an earlier copy");
    EXPECT_EQ(contents(path), "theirs");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(r.conflictCopy).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare with 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileReplace, TheListAndTheSettingsKeepAFileChangedOutside)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("SpisS.txt"));
    write(list, "Группа|Дом|/home/дом\r\n");
    CollectionListStore store(list);
    ASSERT_EQ(store.load(), CollectionListStore::LoadResult::Loaded);
    // This save goes through, which shows that the refusal below comes from the outside write and
    // not from the way the list was loaded.
    EXPECT_EQ(store.save(), 0);
    const QByteArray outside = "Группа|Дом|/home/дом\r\nГруппа|Сад|/home/сад\r\n";
    write(list, outside);
    // The new entry exists only in memory, so finding it in the copy proves that the copy holds
    // the program's state and not the file's.
    store.list().add(QStringLiteral("Группа"), QStringLiteral("Лес"), QStringLiteral("/home/лес"));
    EXPECT_EQ(store.save(), int(FileError::ChangedOutside));
    EXPECT_EQ(contents(list), outside);
    ASSERT_EQ(copiesBeside(list).size(), 1);
    EXPECT_EQ(QFileInfo(store.conflictCopy()).fileName(), copiesBeside(list).first());
    EXPECT_TRUE(contents(store.conflictCopy()).contains("Лес"));

    const QString sett = dir.filePath(QStringLiteral("Sett"));
    SettingsFile values;
    values.save_win = true;
    ASSERT_EQ(saveSettingsFile(values, sett, nullptr), 0);
    ASSERT_EQ(readSettingsFile(values, sett), 0);
    // Saving again after reading is accepted: the file still holds what was read, so no copy
    // appears, and the count of one below belongs to the next save alone.
    EXPECT_EQ(saveSettingsFile(values, sett, nullptr), 0);
    write(sett, "name_lang|English\r\n");
    EXPECT_EQ(saveSettingsFile(values, sett, nullptr), int(FileError::ChangedOutside));
    EXPECT_EQ(contents(sett), "name_lang|English\r\n");
    ASSERT_EQ(copiesBeside(sett).size(), 1);
    EXPECT_TRUE(contents(dir.filePath(copiesBeside(sett).first())).startsWith("save_win|"));
}
