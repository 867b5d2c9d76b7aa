// pramo-cli text on plain-text and image node data files.
#include "pictures/picture_records.h"
#include "formats/plain_text_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

// Both streams are decoded as UTF-8, so the expected texts can be compared as QStrings.
CliRun runText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral(PRAMO_CLI_PATH), {QStringLiteral("text"), file});
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns the full path for the command line. The file is closed as f goes out of scope, so its
// bytes are written before the caller starts the program.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// The fill is needed because a new QImage has uninitialised pixels.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(40, 80, 120));
    return image;
}

TEST(CliTextData, PrintsTheTextAfterTheFormatLine)
{
    QTemporaryDir dir;
    // The empty middle line must survive as an empty line, and the "|" must stay plain text,
    // though the same character separates the fields of the format line.
    const QString file = writeFile(dir, QStringLiteral("MSab12"),
                                   writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0},
                                                      {QStringLiteral("Первая"), QString(), QStringLiteral("a|b")}));
    const CliRun run = runText(file);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("Первая\n\na|b\n"));
    EXPECT_EQ(run.err, QString());

    const QString other = writeFile(dir, QStringLiteral("MScd34"), "@&|Arial|10|0|clBlack\r\nok\r\n\xcf\xf0\r\n");
    const CliRun damaged = runText(other);
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.out, QStringLiteral("ok\n\uFFFD\uFFFD\n"));
    EXPECT_EQ(damaged.err, QStringLiteral("pramo-cli text: ") + other + QStringLiteral(": line 3: not valid UTF-8\n"));
}

TEST(CliTextData, PrintsOneLinePerPictureAndStopsAtDamage)
{
    PictureRecord written;
    written.picture = picture(12, 8);
    // Differs from the 12x8 pixels on purpose: the output must show 6x4. The second record sets no
    // display size and is listed with its pixel size, 5x3.
    written.displaySize = QSize(6, 4);
    written.textFont = QStringLiteral("Arial@10@clBlack@0");
    written.text = QStringLiteral("Подпись");
    PictureRecord natural;
    natural.picture = picture(5, 3);
    const QByteArray bytes = writePictureRecords({written, natural});

    QTemporaryDir dir;
    const CliRun whole = runText(writeFile(dir, QStringLiteral("IMab12"), bytes));
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_EQ(whole.out, QStringLiteral("6x4\tПодпись\n5x3\n"));
    EXPECT_EQ(whole.err, QString());

    // The cut takes the last 10 bytes, which belong to the second record. The first is still
    // whole, so its line is printed before the error, which counts pictures from 1.
    const CliRun damaged = runText(writeFile(dir, QStringLiteral("IMcd34"), bytes.left(bytes.size() - 10)));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.out, QStringLiteral("6x4\tПодпись\n"));
    EXPECT_TRUE(damaged.err.startsWith(QLatin1String("pramo-cli text: ")) && damaged.err.endsWith(QLatin1String(": picture 2 at byte 860: truncated BMP pixel data\n")))
        << qPrintable(damaged.err);
}

} // namespace
