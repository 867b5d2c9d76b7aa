/*
 * Lets a test that relies on file permissions do its work as an ordinary user when the test binary
 * runs as root. Without root, rerunAsTestUser returns false and the calling test goes on. As root,
 * it starts the same binary again under the test user, filtered to the current test; there the
 * call finds no root and returns false, so the body runs in the child. It then returns true with
 * any failure already recorded, and the caller must leave its body unrun.
 */
#include "common/test_user.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace testenv {

namespace {
// Leaves the folder open to its new owner alone. The permissions can still be set after the folder
// is given away because the caller is root.
bool giveTo(const QString &folder, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(folder).constData(), uid, gid) == 0
           && QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

bool rerunAsTestUser()
{
    if (::geteuid() != 0)
        return false;
    const passwd *user = ::getpwnam(kTestUser);
    if (!user) {
        ADD_FAILURE() << "permissions do not stop root, and there is no user " << kTestUser
                      << " to run this case as: scripts/setup makes one";
        // True here as well, so that the body isn't run as root, whom permissions wouldn't stop;
        // the failure above keeps the test from passing.
        return true;
    }
    // Copied at once, because getpwnam returns static storage that a later lookup may overwrite.
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;

    // The child's home, temporary and runtime folders are its own; nothing of root's is open to it.
    QTemporaryDir own;
    const QString runtime = own.filePath(QStringLiteral("runtime"));
    // isValid comes first, as the runtime path means nothing without the folder. mkdir leaves
    // runtime owned by root, so it has to be given away separately.
    if (!own.isValid() || !QDir().mkdir(runtime) || !giveTo(own.path(), uid, gid) || !giveTo(runtime, uid, gid)) {
        ADD_FAILURE() << "cannot make a folder for " << kTestUser << " in " << QDir::tempPath().toStdString();
        return true;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the shard variables inherited, the child's only test could fall to another shard and
    // not run; with GTEST_OUTPUT, the child would write to the parent's report.
    for (const char *name : {"PRAMO_HOME", "GTEST_OUTPUT", "GTEST_FILTER", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS",
                             "GTEST_SHARD_STATUS_FILE", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), own.path());
    env.insert(QStringLiteral("TMPDIR"), own.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // This process's platform names a screen file in root's temporary folder.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // Null outside a running test, so this function must be called from a test's body.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(own.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The build may lie where the test user can't go (root's home): the binary, opened here, is
    // the child's standard input, and the child runs it from there.
    child.setStandardInputFile(QCoreApplication::applicationFilePath());
    // --clear-groups drops root's supplementary groups, which could still open files to the child.
    // The "--" ends setpriv's own options, so --gtest_filter reaches the test binary.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QStringLiteral("/proc/self/fd/0"),
                 QStringLiteral("--gtest_filter=") + name});
    // Also false when setpriv could not be started; errorString tells the two apart.
    if (!child.waitForFinished(120000)) {
        ADD_FAILURE() << "the run as " << kTestUser << " did not end: " << child.errorString().toStdString() << '\n'
                      << child.readAll().toStdString();
        child.kill();
        child.waitForFinished();
        return true;
    }
    const QByteArray out = child.readAll();
    // Exit code 0 isn't enough: a filter that matches nothing, or a skipped test, also ends with
    // 0. The summary line proves that exactly one test ran and passed.
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                && out.contains("[  PASSED  ] 1 test."))
        << "the run as " << kTestUser << ":\n"
        << out.toStdString();
    return true;
}

} // namespace testenv
