/*
 * Checks the PDF help documents that the build produces and the help menu items that open them.
 * The external tool pdfinfo judges whether a file is a PDF, so initTestCase() fails when it is not
 * installed. builtAndValid() reads the build output directly; openedFromTheMenu() copies it into
 * the program folder, sets a shell script as the PDF reader, and compares the arguments the script
 * logged with the copied paths.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

// The build puts the help documents beside the program.
QString builtDocument(const QString &name)
{
    return QFileInfo(QStringLiteral(PRAMO_APP_PATH)).dir().filePath(name);
}

// The page count pdfinfo reads, or -1 when it does not take the file for a PDF.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // A tool that cannot start, runs longer than 30 seconds, crashes or exits with an error gives
    // -1.
    if (!info.waitForFinished(30000) || info.exitStatus() != QProcess::NormalExit || info.exitCode() != 0)
        return -1;
    // The multiline option lets ^ and $ match at line breaks inside the output, so a line "Pages:
    // 2" anywhere in it gives 2.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class HelpDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QFAIL("pdfinfo is missing: scripts/setup installs poppler-utils");
    }

    void builtAndValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("short guide") << QStringLiteral("Краткое.pdf") << 2;
        QTest::newRow("description") << QStringLiteral("Описание.pdf") << 20;
    }

    void builtAndValid()
    {
        QFETCH(QString, name);
        QFETCH(int, maxPages);
        const int pages = pdfPages(builtDocument(name));
        // Catches both -1 for an unreadable file and a document without pages, before the upper
        // limit is looked at.
        QVERIFY2(pages >= 1, qPrintable(builtDocument(name)));
        QVERIFY2(pages <= maxPages, qPrintable(QString::number(pages)));
    }

    // Both menu items hand the reader the document found in the program folder, as one absolute
    // path.
    void openedFromTheMenu()
    {
        StoreFixture f;
        QStringList placed;
        for (const QString &name : {QStringLiteral("Краткое.pdf"), QStringLiteral("Описание.pdf")}) {
            placed << programFilePath(name);
            // QFile::copy() does not overwrite, so a file left from before would make the copy
            // fail.
            QFile::remove(placed.last());
            QVERIFY(QFile::copy(builtDocument(name), placed.last()));
        }
        // Removes the copies also when a later check returns early.
        const auto drop = qScopeGuard([&] {
            for (const QString &p : placed)
                QFile::remove(p);
        });
        const QString out = f.root() + QStringLiteral("/args");
        const QString script = f.root() + QStringLiteral("/reader.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // Each argument goes on a line of its own and is appended, so both calls stay in the log
        // in order, and a path split at a blank would show as extra lines.
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(out).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings().path_pdf = script;

        const QList<QAction *> items = f.window->helpMenu()->actions();
        // Items are taken by position; their order has to match the order in which placed was
        // filled.
        items.at(0)->trigger(); // "Краткая справка"
        items.at(1)->trigger(); // "Описание"
        const QStringList opened = QString::fromUtf8(f.read(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(opened, placed);
        for (const QString &path : opened)
            QVERIFY(pdfPages(path) >= 1);
        QVERIFY(f.dialogs.messages().isEmpty());
    }
};

PRAMO_QTEST_MAIN(HelpDocumentsTest)
#include "tst_help_documents.moc"
