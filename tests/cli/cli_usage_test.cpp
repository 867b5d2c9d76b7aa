// pramo-cli's own texts: --version, every command's --help, and the messages of a command line
// that is wrong or names what can't be read.
#include "cli_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList words(const char *line) { return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts); }

TEST(CliUsage, VersionNamesTheRelease)
{
    const CliRun cli = runCli({QStringLiteral("--version")});
    EXPECT_EQ(cli.exitCode, 0);
    EXPECT_EQ(cli.out, "pramo-cli (Pramo#) " PRAMO_VERSION "\n");
    EXPECT_EQ(cli.err, "");
}

struct HelpCase {
    const char *args;
    const char *command; // whose help is shown; nullptr: none is
};

void PrintTo(const HelpCase &c, std::ostream *os) { *os << c.args; }

class CliHelpTest : public ::testing::TestWithParam<HelpCase> {};

// --help anywhere among a command's options shows its text on standard output, and nothing
// runs; after "--", or as the value of an option, it is an argument like any other.
TEST_P(CliHelpTest, ShowsTheCommandsOwnText)
{
    const HelpCase &c = GetParam();
    const CliRun cli = runCli(words(c.args));
    ASSERT_TRUE(cli.finished);
    if (!c.command) {
        EXPECT_NE(cli.exitCode, 0);
        EXPECT_EQ(cli.out.find("Usage:"), std::string::npos) << cli.out;
        return;
    }
    EXPECT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(cli.out.rfind(std::string("Usage: pramo-cli ") + c.command + " ", 0), 0u) << cli.out;
    EXPECT_NE(cli.out.find("\nExit status:\n"), std::string::npos) << cli.out;
    EXPECT_EQ(cli.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliHelpTest,
    ::testing::Values(HelpCase{"tree --help", "tree"}, HelpCase{"text --help", "text"}, HelpCase{"list -h", "list"},
                      HelpCase{"search --help", "search"}, HelpCase{"search milk /nowhere --help", "search"},
                      HelpCase{"tree --tree-file Mine.txt --help", "tree"},
                      HelpCase{"tree --tree-file --help", nullptr}, HelpCase{"text -- --help", nullptr},
                      HelpCase{"search -- --help /nowhere", nullptr}));

struct MessageCase {
    const char *args;
    const char *prefix;
    int exitCode;
};

void PrintTo(const MessageCase &c, std::ostream *os) { *os << c.args; }

class CliMessageTest : public ::testing::TestWithParam<MessageCase> {};

// Each message on standard error is English and starts with the command's name; a wrong
// command line is followed by the usage alone. The command's --help documents the exit code.
TEST_P(CliMessageTest, IsEnglishNamesTheCommandAndItsCodeIsDocumented)
{
    const MessageCase &c = GetParam();
    QTemporaryDir dir;
    QStringList args = words(c.args);
    for (QString &a : args)
        a.replace(QLatin1Char('@'), dir.path());
    const CliRun cli = runCli(args);
    ASSERT_TRUE(cli.finished);
    EXPECT_EQ(cli.exitCode, c.exitCode) << cli.err;
    EXPECT_EQ(cli.out, "");
    ASSERT_FALSE(cli.err.empty());
    const QStringList lines = QString::fromStdString(cli.err).split(u'\n', Qt::SkipEmptyParts);
    const QString prefix = QString::fromUtf8(c.prefix).replace(QLatin1Char('@'), dir.path());
    EXPECT_TRUE(lines.first().startsWith(prefix)) << cli.err;
    // Without a command, the whole help follows the message.
    const bool ofACommand = !QLatin1String(c.prefix).startsWith(QLatin1String("pramo-cli: "));
    for (const QString &line : lines) {
        for (const QChar ch : line)
            EXPECT_LT(ch.unicode(), 0x80) << "not English: " << line.toStdString();
        if (ofACommand) {
            EXPECT_TRUE(line.startsWith(QStringLiteral("pramo-cli ") + args.first() + QStringLiteral(": "))
                        || line.startsWith(QLatin1String("Usage: pramo-cli ")))
                << line.toStdString();
        }
    }
    const CliRun help = runCli(ofACommand ? QStringList{args.first(), QStringLiteral("--help")}
                                          : QStringList{QStringLiteral("--help")});
    EXPECT_NE(help.out.find("\n  " + std::to_string(c.exitCode) + " "), std::string::npos) << help.out;
}

INSTANTIATE_TEST_SUITE_P(
    Wrong, CliMessageTest,
    ::testing::Values(MessageCase{"", "pramo-cli: a COMMAND is needed", 64},
                      MessageCase{"rename", "pramo-cli: unknown command \"rename\"", 64},
                      MessageCase{"--verbose", "pramo-cli: unknown option \"--verbose\"", 64},
                      MessageCase{"tree", "pramo-cli tree: ", 64}, MessageCase{"tree @ @", "pramo-cli tree: ", 64},
                      MessageCase{"tree --depth 2 @", "pramo-cli tree: ", 64},
                      MessageCase{"tree @ --tree-file", "pramo-cli tree: --tree-file needs a NAME", 64},
                      MessageCase{"tree @", "pramo-cli tree: @: not a collection", 2},
                      MessageCase{"tree @/none", "pramo-cli tree: @/none: not a collection", 2},
                      MessageCase{"text", "pramo-cli text: ", 64}, MessageCase{"text @/MSa @/MSb", "pramo-cli text: ", 64},
                      MessageCase{"text --all @/MSa", "pramo-cli text: ", 64},
                      MessageCase{"text @/MSa", "pramo-cli text: @/MSa: file not found", 2},
                      MessageCase{"list --group", "pramo-cli list: ", 64},
                      MessageCase{"list --list-file @/SpisS.txt", "pramo-cli list: @/SpisS.txt: file error 2: file not found", 2},
                      MessageCase{"search", "pramo-cli search: ", 64}, MessageCase{"search milk", "pramo-cli search: ", 64},
                      MessageCase{"search -j 0 milk @", "pramo-cli search: ", 64},
                      MessageCase{"search milk @/none", "pramo-cli search: @/none: no such folder", 2}));

} // namespace
