#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct Ending {
    int signal;
    const char *name;
    bool stack; // a fault or an abort shows the stack of calls, a termination doesn't
};

void PrintTo(const Ending &ending, std::ostream *os) { *os << ending.name; }

} // namespace

// However the program ends against its will, stderr says by what, and the signal still takes
// its course: the process ends by it, not as if it had finished.
class CrashReport : public testing::TestWithParam<Ending> {};

TEST_P(CrashReport, NamesTheSignal)
{
    QTemporaryDir runtime;
    QTemporaryDir home;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("PRAMO_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PRAMO_APP_PATH));
    ASSERT_TRUE(program.waitForStarted());
    // The program holds its lock once its application object, and the handlers, are made.
    for (int i = 0; i < 400 && QDir(runtime.path()).entryList({QStringLiteral("pramo-*.lock")}, QDir::Files).isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_EQ(program.state(), QProcess::Running);

    ::kill(pid_t(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(20000));
    const std::string err = program.readAllStandardError().toStdString();
    // Ended by the signal; under the sanitizers their own report ends it with a failure code.
    EXPECT_TRUE(program.exitStatus() == QProcess::CrashExit || program.exitCode() != 0) << err;
    const std::string line = std::string("pramo: ended by signal ") + GetParam().name + "\n";
    const size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    // The stack follows as lines of the form "file(function+offset)[address]".
    const bool stack = err.find(")[0x", at) != std::string::npos;
    EXPECT_EQ(stack, GetParam().stack) << err;
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReport,
                         testing::Values(Ending{SIGSEGV, "SIGSEGV", true}, Ending{SIGABRT, "SIGABRT", true},
                                         Ending{SIGTERM, "SIGTERM", false}),
                         [](const testing::TestParamInfo<Ending> &info) { return std::string(info.param.name); });
