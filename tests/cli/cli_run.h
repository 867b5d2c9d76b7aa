#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

// One run of pramo-cli, as a script sees it.
struct CliRun {
    bool finished = false;
    bool normalExit = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// pramo-cli started with args in env, waited for up to 30 s.
inline CliRun runCli(const QStringList &args,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(PRAMO_CLI_PATH), args);
    CliRun run;
    run.finished = cli.waitForFinished(30000);
    run.normalExit = cli.exitStatus() == QProcess::NormalExit;
    run.exitCode = cli.exitCode();
    run.out = cli.readAllStandardOutput().toStdString();
    run.err = cli.readAllStandardError().toStdString();
    return run;
}
