/*
 * Checks loading, defaulting and saving of a settings file, each test in a temporary folder of its
 * own. The fixture's one SettingsFile goes into both the read and the save call, so the round trip
 * has to reset it between the two. Failing saves share one parameterised body that picks its way
 * of failing by the case's name, then checks the returned code and what is left in the folder.
 * Limits and permissions changed for a failure are put back before those checks.
 */
#include "model/settings_store.h"

#include "common/test_user.h"
#include "platform/file_error.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A file that can't be opened reads as empty, so only a comparison with non-empty bytes shows that
// it is there.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString &name = QStringLiteral("Sett")) const { return dir.filePath(name); }

    SettingsFile &settings() { return values; }

    QTemporaryDir dir;
    SettingsFile values;
};

TEST_F(SettingsStoreTest, MissingFileKeepsTheDefaults)
{
    EXPECT_EQ(readSettingsFile(values, path()), 0);
    EXPECT_EQ(settings(), SettingsFile{});
    applyDefaultDataFolder(values);
    EXPECT_EQ(settings().path_data, QDir(programFolder()).filePath(QStringLiteral("DataA")));
    settings().path_data = QStringLiteral("/elsewhere");
    applyDefaultDataFolder(values);
    EXPECT_EQ(settings().path_data, QStringLiteral("/elsewhere"));
}

TEST_F(SettingsStoreTest, SavedFileReadsBackTheSame)
{
    settings().save_win = true;
    settings().h_form = 640;
    settings().yes_spis = true;
    settings().yes_font_tree = FontSpec{QStringLiteral("Arial"), 11, 1, 0x00123456};
    settings().yes_mash = true;
    settings().edit_up = 15;
    settings().path_data = QStringLiteral("/данные/DataA");
    const SettingsFile saved = settings();
    ASSERT_EQ(saveSettingsFile(values, path(), nullptr), 0);
    // 640 is the h_form set above; 880 and 280 were not set here and are defaults. No newline
    // translation happens on reading, so both \r are really in the file.
    EXPECT_TRUE(contents(path()).startsWith("save_win|640`880`280`|\r\r\nyes_spis|true|\r\r\n"));

    settings() = SettingsFile{};
    EXPECT_EQ(readSettingsFile(values, path()), 0);
    EXPECT_EQ(settings(), saved);
}

TEST_F(SettingsStoreTest, UnreadableFileReportsItsCode)
{
    // A folder under the file's name can't be read as a file even by root, whom missing
    // permissions would not stop.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Sett")));
    EXPECT_NE(readSettingsFile(values, path()), 0);
    EXPECT_EQ(settings(), SettingsFile{});
}

struct FailedSave {
    const char *name;
    int code;
    int reason; // the system's cause the code carries
};

void PrintTo(const FailedSave &c, std::ostream *os) { *os << c.name; }

class SettingsFailedSaveTest : public SettingsStoreTest, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(SettingsFailedSaveTest, KeepsTheOldFileAndReportsTheCode)
{
    const std::string_view name = GetParam().name;
    const QByteArray old = "name_pdf|old.pdf|\r\r\n";
    QString target = path();
    write(target, old);
    // The path alone has 48 characters, so the new contents can't fit the 16-byte limit used
    // below.
    settings().path_data = QStringLiteral("/a/much/longer/folder/name/than/the/limit/allows");

    int code = 0;
    if (name == "folder_is_a_file") {
        target = path() + QStringLiteral("/Sett");
        code = saveSettingsFile(values, target, nullptr);
    } else if (name == "read_only_folder") {
        // Root ignores permission bits and could still write to the folder; a true result ends
        // this run before they are changed.
        if (testenv::rerunAsTestUser())
            return;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        code = saveSettingsFile(values, target, nullptr);
        // Write permission has to return before the temporary folder can be emptied and removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else if (name == "disk_write_fails") {
        // A file-size limit makes the write itself fail, whoever runs the test.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
        // the write fail with EFBIG instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit drops, so an ordinary user may raise it again.
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
        code = saveSettingsFile(values, target, nullptr);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    // One int carries both parts: for disk_write_fails the table code is 101 and the reason EFBIG.
    EXPECT_EQ(fileErrorTableCode(code), GetParam().code);
    EXPECT_EQ(fileErrorReason(code), GetParam().reason);
    EXPECT_EQ(contents(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Sett")}) << "no temporary left";
}

// The test body branches on these names: one without a branch would leave code at 0 and fail.
INSTANTIATE_TEST_SUITE_P(Failures, SettingsFailedSaveTest,
                         ::testing::Values(FailedSave{"folder_is_a_file", 3, 0}, FailedSave{"read_only_folder", 5, 0},
                                           FailedSave{"disk_write_fails", 101, EFBIG}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
