// Replays the fuzz seeds and the inputs fuzzing found against the settings, plain-text and
// picture readers: none may crash, and what they read must survive a write and a re-read.
#include "common/test_env.h"
#include "pictures/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/settings_file.h"
#include "formats/text_file_lines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The name serves twice: as the directory under corpus and regressions that holds the inputs, and
// as the test name suffix, so it must stay a valid test name.
struct Target {
    const char *name;
    void (*check)(const QByteArray &);
};

void PrintTo(const Target &t, std::ostream *os) { *os << t.name; }

// The second and third reads are compared, not the first and second: one write may normalise
// damaged input, but after that the settings must no longer change.
void checkSettings(const QByteArray &bytes)
{
    SettingsFile first;
    readSettings(first, bytes);
    SettingsFile second;
    readSettings(second, joinTextFileLines(buildSettingsLines(first, nullptr), kSettingsLineEnd));
    SettingsFile third;
    readSettings(third, joinTextFileLines(buildSettingsLines(second, nullptr), kSettingsLineEnd));
    EXPECT_EQ(second, third);
}

void checkPlainText(const QByteArray &bytes)
{
    const PlainTextFile read = readPlainTextFile(bytes);
    // Input without a font is written with a default FontSpec, and the re-read must then report
    // that font.
    const FontSpec font = read.font.value_or(FontSpec{});
    const PlainTextFile again = readPlainTextFile(writePlainTextFile(font, read.lines));
    EXPECT_EQ(again.font, font);
    EXPECT_EQ(again.lines, read.lines);
}

// Even if the first read stopped at damage, the records it kept must write to a file that reads
// without a problem. Both sides are converted to ARGB32, so a different pixel format alone is no
// failure.
void checkPictures(const QByteArray &bytes)
{
    const PictureRecords read = readPictureRecords(bytes);
    const PictureRecords again = readPictureRecords(writePictureRecords(read.records));
    EXPECT_EQ(again.problem.english(), QString());
    // Guards the indexing below. It leaves only this helper, so the caller goes on with its next
    // input.
    ASSERT_EQ(again.records.size(), read.records.size());
    for (qsizetype i = 0; i < read.records.size(); ++i) {
        EXPECT_EQ(again.records[i].picture.convertToFormat(QImage::Format_ARGB32),
                  read.records[i].picture.convertToFormat(QImage::Format_ARGB32));
    }
}

class FuzzInputsTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputsTest, ReadsEveryInput)
{
    const QString fuzz = QDir::cleanPath(testenv::dataPath(QStringLiteral("../../fuzz")));
    int inputs = 0;
    for (const char *kind : {"corpus", "regressions"}) {
        // Subdirectories are not entered, and a missing directory simply yields no files.
        QDirIterator it(fuzz + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/') + QLatin1String(GetParam().name),
                        QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Names the input file in any failure reported from inside the check.
            SCOPED_TRACE(f.fileName().toStdString());
            GetParam().check(f.readAll());
            ++inputs;
        }
    }
    // The count covers both directories, so one of them may be empty, but a wrong path cannot pass
    // as a test that read nothing.
    EXPECT_GT(inputs, 0) << "the seed corpus is missing";
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputsTest,
                         ::testing::Values(Target{"settings_reader", checkSettings},
                                           Target{"plain_text_file", checkPlainText},
                                           Target{"picture_records", checkPictures}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
