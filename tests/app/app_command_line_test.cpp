// pramo's command line as a user's shell and a second start use it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct PramoRun {
    bool finished = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// pramo with args in env, from folder; ended when it has not ended within waitMs.
PramoRun runPramo(const QStringList &args, const QProcessEnvironment &env, const QString &folder = QString(),
             int waitMs = 20000)
{
    QProcess pramo;
    pramo.setProcessEnvironment(env);
    pramo.setWorkingDirectory(folder);
    pramo.start(QStringLiteral(PRAMO_APP_PATH), args);
    PramoRun run;
    run.finished = pramo.waitForFinished(waitMs);
    if (!run.finished) {
        pramo.kill();
        pramo.waitForFinished();
    }
    run.exitCode = pramo.exitCode();
    run.out = pramo.readAllStandardOutput().toStdString();
    run.err = pramo.readAllStandardError().toStdString();
    return run;
}

// A program folder, a private runtime folder and a screen of the test's own.
class Session {
public:
    Session()
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("home"));
        QDir(m_dir.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A known collection list: no first start, no example notebook.
        QFile list(home() + QStringLiteral("/SpisS.txt"));
        if (list.open(QIODevice::WriteOnly))
            list.close();
        env.insert(QStringLiteral("PRAMO_HOME"), home());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QString root() const { return m_dir.path(); }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString runtime() const { return m_dir.filePath(QStringLiteral("runtime")); }

    // A collection whose tree file has a line that is not UTF-8: opening it keeps a copy of the
    // file beside it, which shows from outside that the program opened it.
    QString damagedCollection(const QString &name) const
    {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder + QStringLiteral("/Res"));
        QFile tree(folder + QStringLiteral("/SpisTree.txt"));
        if (tree.open(QIODevice::WriteOnly))
            tree.write("R|0|A|0|\r\nP|1|\xcf\xf0|1|\r\n");
        return folder;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

private:
    QTemporaryDir m_dir;
};

bool appears(const QString &path, int waitMs = 20000)
{
    for (int waited = 0; waited < waitMs; waited += 50) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(50);
    }
    return false;
}

struct AnswerCase {
    const char *name;
    QStringList args;
    const char *out; // the start of standard output
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }

class AppAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// --help and --version print and end before the toolkit starts: no display and no platform
// plugin is needed, and nothing in the program folder is touched.
TEST_P(AppAnswerTest, NeedsNoDisplay)
{
    const AnswerCase &c = GetParam();
    Session session;
    QProcessEnvironment env = session.env;
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    const PramoRun run = runPramo(c.args, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(QDir(session.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"SpisS.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Options, AppAnswerTest,
    ::testing::Values(AnswerCase{"help", {"--help"}, "Usage: pramo [--] [FOLDER]\n"},
                      AnswerCase{"short_help", {"-h"}, "Usage: pramo [--] [FOLDER]\n"},
                      AnswerCase{"help_after_a_folder", {"/somewhere", "--help"}, "Usage: pramo"},
                      AnswerCase{"version", {"--version"}, "pramo (Pramo#) " PRAMO_VERSION "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct WrongCase {
    const char *name;
    QStringList args; // "@" stands for the test's folder
    const char *err;  // the start of standard error
    int exitCode;
};

void PrintTo(const WrongCase &c, std::ostream *os) { *os << c.name; }

class AppWrongTest : public ::testing::TestWithParam<WrongCase> {};

// A command line that can't be followed is said on standard error, and no window is made.
TEST_P(AppWrongTest, IsSaidAndEnds)
{
    const WrongCase &c = GetParam();
    Session session;
    QStringList args = c.args;
    for (QString &a : args)
        a.replace(QLatin1Char('@'), session.root());
    const PramoRun run = runPramo(args, session.env);
    ASSERT_TRUE(run.finished) << "pramo did not end";
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::string err = QString::fromUtf8(c.err).replace(QLatin1Char('@'), session.root()).toStdString();
    EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
    EXPECT_EQ(QDir(session.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"SpisS.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AppWrongTest,
    ::testing::Values(
        WrongCase{"unknown_option", {"--verbose"}, "pramo: unknown option \"--verbose\"\nUsage: pramo [--] [FOLDER]\n", 64},
        WrongCase{"two_folders", {"@", "@"}, "pramo: one FOLDER only", 64},
        WrongCase{"not_a_collection", {"@"}, "pramo: @: not a collection (it has no Res folder, or no SpisTree.txt)\n", 1},
        WrongCase{"missing_folder", {"--", "@/none"}, "pramo: @/none: not a collection", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppCommandLine, FolderOpensThatCollection)
{
    Session session;
    const QString folder = session.damagedCollection(QStringLiteral("Дом"));
    QProcess pramo;
    pramo.setProcessEnvironment(session.env);
    pramo.setWorkingDirectory(session.root());
    pramo.start(QStringLiteral(PRAMO_APP_PATH), {QStringLiteral("Дом")});
    ASSERT_TRUE(pramo.waitForStarted());
    EXPECT_TRUE(appears(folder + QStringLiteral("/SpisTree.txt.damaged")));
    pramo.kill();
    pramo.waitForFinished();
}

// A second start hands its folder, made absolute from its own current folder, to the running
// program, which opens it.
TEST(AppCommandLine, SecondStartHandsTheFolderOver)
{
    Session session;
    const QString folder = session.damagedCollection(QStringLiteral("Дом"));
    QProcess first;
    first.setProcessEnvironment(session.env);
    first.start(QStringLiteral(PRAMO_APP_PATH), QStringList());
    ASSERT_TRUE(first.waitForStarted());
    // The second start is made once the first listens.
    QString socket;
    for (int waited = 0; waited < 20000 && socket.isEmpty(); waited += 50) {
        const QStringList sockets = QDir(session.runtime()).entryList({QStringLiteral("pramo-*")}, QDir::System);
        for (const QString &name : sockets) {
            if (!name.endsWith(QLatin1String(".lock")))
                socket = name;
        }
        QThread::msleep(50);
    }
    ASSERT_FALSE(socket.isEmpty());

    const PramoRun second = runPramo({QStringLiteral("Дом")}, session.env, session.root());
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(appears(folder + QStringLiteral("/SpisTree.txt.damaged")));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
