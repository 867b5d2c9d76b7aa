/*
 * Checks a search through collections of notes, from the list of files to the single letter.
 * buildDataFileList gathers the data files of the collections' Res folders, searchDataFile returns
 * the first matching line of one file or says why it skipped it, and collectionTitles with
 * matchingTitles does the same work for the titles in the tree. A search that ignores case looks
 * through raw bytes before it looks at lines, so the last tests hold the folding of bytes, of
 * UTF-16 units and of whole strings to the same result. Where they disagreed, the byte search
 * would pass over files that do match.
 */
#include "platform/file_error.h"
#include "search/data_file_list.h"
#include "search/search_data_file.h"
#include "search/search_text.h"
#include "search/search_titles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Writes the bytes as they are, without converting line ends, since the cases depend on \r\n, \n
// and \r staying apart. The file is flushed and closed when the function returns, before the
// search opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Cyrillic in RTF as the old editor wrote it: code page 1251 behind \'hh.
const QByteArray kRtfHead = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}"
                            "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// One file, one search and the line it should give. The strings are UTF-8, and the expected line
// is written as it stands in the file, not in its folded form.
struct MatchCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char *name;
    // The first two characters choose how the file is read: MS as plain text, MR as RTF. IM, XX
    // and a lower-case ms are never searched.
    const char *fileName;
    QByteArray bytes;
    const char *text;
    const char *line; // the line found; nullptr: none
    CaseMatch match = CaseMatch::Exact;
};

// googletest finds this by the type of its argument and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const MatchCase &c, std::ostream *os) { *os << c.name; }

class SearchDataFileTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchDataFileTest, FindsTheFirstMatchingLine)
{
    const MatchCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.fileName));
    writeFile(path, c.bytes);

    const std::optional<QString> found = searchDataFile(path, QString::fromUtf8(c.text), c.match);
    if (!c.line) {
        // The message is built only when the expectation fails, and then found holds a value, so
        // reading through it is sound.
        EXPECT_FALSE(found) << found->toStdString();
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->toStdString(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SearchDataFileTest,
    ::testing::Values(
        MatchCase{"plain_format_line_never_matches", "MSab12", "@&|Молоко|10|0|clBlack\r\nхлеб\r\n", "Молоко", nullptr},
        MatchCase{"plain_first_of_two_lines", "MSab12", "@&|Arial|10|0|clBlack\r\nхлеб\r\nкупить молоко\r\nмолоко снова\r\n",
                  "молоко", "купить молоко"},
        MatchCase{"plain_case_sensitive", "MSab12", "@&|Arial|10|0|clBlack\r\nМолоко\r\n", "молоко", nullptr},
        // The file holds the text, so the byte search lets it through: the lines still decide.
        MatchCase{"plain_case_sensitive_by_line", "MSab12", "@&|Arial|10|0|clBlack\r\nМолоко\r\nкупить молоко\r\n",
                  "молоко", "купить молоко"},
        MatchCase{"plain_bare_line_ends", "MSab12", "@&|Arial|10|0|clBlack\nодин\rдва молоко\n", "молоко", "два молоко"},
        MatchCase{"plain_byte_order_mark", "MSab12", "\xEF\xBB\xBF@&|Arial|10|0|clBlack\r\nмолоко\r\n", "молоко", "молоко"},
        // A byte that is not UTF-8 reads as U+FFFD, and a text holding one finds it.
        MatchCase{"plain_replaced_byte", "MSab12", "@&|Arial|10|0|clBlack\r\nab\xFF" "cd\r\n", "b\xEF\xBF\xBD" "c",
                  "ab\xEF\xBF\xBD" "cd"},
        // The bytes are searched first from the text's rarest byte (here ф, or the last byte of "ваф"):
        // hits at either end of the file, and places where that byte starts no hit.
        MatchCase{"plain_hit_ends_the_file", "MSab12", "@&|Arial|10|0|clBlack\r\nхлеб фазотрон", "фазотрон",
                  "хлеб фазотрон"},
        MatchCase{"plain_text_at_byte_zero_is_the_format_line", "MSab12", "ваф\r\n", "ваф", nullptr},
        MatchCase{"plain_rare_byte_last", "MSab12", "@&|Arial|10|0|clBlack\r\nваф", "ваф", "ваф"},
        MatchCase{"plain_near_misses", "MSab12", "@&|Arial|10|0|clBlack\r\nф фа фазотро\r\nфаз фазотрон\r\n", "фазотрон",
                  "фаз фазотрон"},
        MatchCase{"plain_only_near_misses", "MSab12", "@&|Arial|10|0|clBlack\r\nфазотро фазотрн ф\r\n", "фазотрон", nullptr},
        MatchCase{"plain_text_longer_than_file", "MSab12", "@&|A", "фазотрон", nullptr},
        MatchCase{"plain_ascii", "MSab12", "@&|Arial|10|0|clBlack\r\nabc\r\nbuy milk\r\n", "milk", "buy milk"},
        MatchCase{"plain_line_break_in_text", "MSab12", "@&|Arial|10|0|clBlack\r\nодин\r\nдва\r\n", "один\nдва", nullptr},
        MatchCase{"formatted_paragraph", "MRab12",
                  kRtfHead + "\\'e4\\'ee\\'ec\\par\r\n\\b \\'ea\\'f3\\'ef\\'e8\\'f2\\'fc\\b0  \\'ec\\'ee\\'eb\\'ee\\'ea\\'ee\\par\r\n}",
                  "молоко", "купить молоко"},
        MatchCase{"formatted_first_of_two", "MRab12",
                  kRtfHead + "\\'ec\\'ee\\'eb\\'ee\\'ea\\'ee 1\\par \\'ec\\'ee\\'eb\\'ee\\'ea\\'ee 2\\par}", "молоко",
                  "молоко 1"},
        MatchCase{"formatted_line_break_splits", "MRab12", kRtfHead + "\\'e4\\'ee\\'ec\\line \\'ec\\'ee\\'eb\\'ee\\'ea\\'ee\\par}",
                  "молоко", "молоко"},
        MatchCase{"formatted_case_sensitive", "MRab12", kRtfHead + "\\'cc\\'ee\\'eb\\'ee\\'ea\\'ee\\par}", "молоко", nullptr},
        MatchCase{"formatted_control_words_are_no_text", "MRab12", kRtfHead + "\\'e4\\'ee\\'ec\\par}", "fonttbl", nullptr},
        MatchCase{"image_never_matches", "IMab12", "молоко\r\nмолоко\r\n", "молоко", nullptr},
        MatchCase{"unknown_kind_never_matches", "XXab12", "@&|Arial|10|0|clBlack\r\nмолоко\r\n", "молоко", nullptr},
        MatchCase{"kind_code_is_exact", "msab12", "@&|Arial|10|0|clBlack\r\nмолоко\r\n", "молоко", nullptr},
        MatchCase{"empty_file", "MSab12", "", "молоко", nullptr},
        // Folded: case of Latin and Cyrillic letters and ё/е alike, in the bytes and in the lines.
        MatchCase{"folded_plain_capitals", "MSab12", "@&|Arial|10|0|clBlack\r\nхлеб\r\nКупить МОЛОКО\r\n", "молоко",
                  "Купить МОЛОКО", CaseMatch::Folded},
        MatchCase{"folded_plain_text_in_capitals", "MSab12", "@&|Arial|10|0|clBlack\r\nкупить молоко\r\n", "МолОКО",
                  "купить молоко", CaseMatch::Folded},
        MatchCase{"folded_plain_yo", "MSab12", "@&|Arial|10|0|clBlack\r\nнет\r\nЁЛКА и ёж\r\n", "елка", "ЁЛКА и ёж",
                  CaseMatch::Folded},
        MatchCase{"folded_plain_yo_in_text", "MSab12", "@&|Arial|10|0|clBlack\r\nЕлка\r\n", "ёлка", "Елка",
                  CaseMatch::Folded},
        MatchCase{"folded_plain_all_capitals_a_to_ya", "MSab12",
                  "@&|Arial|10|0|clBlack\r\nАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ\r\n", "абвгдежзийклмнопрстуфхцчшщъыьэюя",
                  "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", CaseMatch::Folded},
        MatchCase{"folded_plain_latin", "MSab12", "@&|Arial|10|0|clBlack\r\nBuy MILK\r\n", "milk", "Buy MILK",
                  CaseMatch::Folded},
        MatchCase{"folded_plain_format_line_still_never_matches", "MSab12", "@&|МОЛОКО|10|0|clBlack\r\nхлеб\r\n",
                  "молоко", nullptr, CaseMatch::Folded},
        // The places of the rarest byte in any case, near misses among them, and hits at the ends.
        MatchCase{"folded_plain_near_misses", "MSab12", "@&|Arial|10|0|clBlack\r\nФ фа ФАЗОТРО фазотрн\r\nфаз ФазоТрон\r\n",
                  "фазотрон", "фаз ФазоТрон", CaseMatch::Folded},
        MatchCase{"folded_plain_only_near_misses", "MSab12", "@&|Arial|10|0|clBlack\r\nФАЗОТРО ФАЗОТРН Ф\r\n", "фазотрон",
                  nullptr, CaseMatch::Folded},
        MatchCase{"folded_plain_hit_ends_the_file", "MSab12", "@&|Arial|10|0|clBlack\r\nхлеб ФАЗОТРОН", "Фазотрон",
                  "хлеб ФАЗОТРОН", CaseMatch::Folded},
        MatchCase{"folded_plain_hit_starts_the_line", "MSab12", "@&|Arial|10|0|clBlack\r\nЁЖ", "еж", "ЁЖ",
                  CaseMatch::Folded},
        MatchCase{"folded_plain_other_letters_exact", "MSab12", "@&|Arial|10|0|clBlack\r\nÉCOLE\r\n", "école",
                  nullptr, CaseMatch::Folded},
        MatchCase{"folded_formatted_capitals_in_code_page", "MRab12",
                  kRtfHead + "\\'e4\\'ee\\'ec\\par \\'cc\\'ce\\'cb\\'ce\\'ca\\'ce \\'a8\\'eb\\'ea\\'e0\\par}",
                  "молоко елка", "МОЛОКО Ёлка", CaseMatch::Folded},
        MatchCase{"folded_formatted_unicode", "MRab12", kRtfHead + "x\\par \\u1052?\\u1054?\\u1105?\\par}", "мое",
                  "МОё", CaseMatch::Folded}),
    [](const auto &info) { return std::string(info.param.name); });

// What it won't read it says, but for a file that is gone: there was nothing to miss.
TEST(SearchDataFileTest, ReadsOnlyRegularFiles)
{
    QTemporaryDir dir;
    // The names start with MS or MR, so that these paths aren't passed over for their kind before
    // the file itself is looked at.
    const QString fifo = dir.filePath(QStringLiteral("MSfifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MSdir")));
    const QString big = dir.filePath(QStringLiteral("MRbig"));
    {
        QFile file(big); // sparse: no disk spent
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 512 MiB is 536870912 bytes; the file is one byte longer, the smallest size that must be
        // refused.
        ASSERT_TRUE(file.resize((qint64(512) << 20) + 1));
    }
    // The code 0 stands for no report at all, which is what the missing file must give.
    const std::pair<QString, int> cases[] = {{fifo, FileError::NotRegular},
                                             {dir.filePath(QStringLiteral("MSdir")), FileError::NotRegular},
                                             {dir.filePath(QStringLiteral("MSnone")), 0},
                                             {big, FileError::TooLarge}};
    for (const auto &[path, code] : cases) {
        SCOPED_TRACE(path.toStdString());
        // Declared inside the loop, so that a report from one path can't pass for that of the
        // next.
        std::optional<SearchSkip> skipped;
        // Each of the four paths gives no line, so only the report tells a file that couldn't be
        // read from one without the text.
        EXPECT_FALSE(searchDataFile(path, QStringLiteral("x"), CaseMatch::Exact, &skipped));
        ASSERT_EQ(skipped.has_value(), code != 0);
        if (skipped) {
            EXPECT_EQ(skipped->what, SearchSkip::What::DataFile);
            EXPECT_EQ(skipped->path, path);
            EXPECT_EQ(skipped->fileError, code);
            // The limit is filled in whatever the reason for the skip, also for the FIFO and the
            // folder.
            EXPECT_EQ(skipped->sizeLimit, qint64(512) << 20);
        }
    }
}

// Covers both what gets into the list and its order: collections as given, then names within each.
// The kind of a file isn't looked at here, so msA and .IMhidden are listed although searchDataFile
// finds nothing in names of such kinds.
TEST(DataFileListTest, ListsRegularFilesInNameOrderWithoutCase)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const char *c : {"one", "two", "three"})
        ASSERT_TRUE(root.mkpath(QStringLiteral("%1/Res").arg(QLatin1String(c))));
    // Written out of order; a folder, a FIFO and a dangling link are no data files.
    for (const char *name : {"MSb", "msA", "MRc", "MSB", ".IMhidden"})
        writeFile(root.filePath(QStringLiteral("one/Res/") + QLatin1String(name)), "x");
    ASSERT_TRUE(root.mkpath(QStringLiteral("one/Res/MSfolder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("one/Res/MSfifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("nowhere")), root.filePath(QStringLiteral("one/Res/MSlink"))));
    // A link to a regular file does count, and is listed under its own path and collection, not
    // under those of its target.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("one/Res/MSb")), root.filePath(QStringLiteral("three/Res/MSlinked"))));
    writeFile(root.filePath(QStringLiteral("three/Res/MRz")), "x");
    // A sync tool's files and the second versions of conflicts are no node's data.
    for (const char *name : {".syncthing.MSnew.tmp", "~syncthing~MSnew.tmp", ".stignore", ".stfolder", ".sync",
                             ".dropbox.cache", "MSab12.sync-conflict-20270103-060758-SG54ANP",
                             "MSab12.pramo-conflict-20270103-060758", "MSab12.pramo-conflict-20270103-060758.rtf",
                             "MS.stignore"})
        writeFile(root.filePath(QStringLiteral("two/Res/") + QLatin1String(name)), "x");
    // Nor is what a save killed midway left beside the file it was to replace.
    writeFile(root.filePath(QStringLiteral("two/Res/MSab12.pramo-save-a1B2c3")), "x");

    // The last folder doesn't exist. It must add nothing and must not stop the others from being
    // listed.
    const std::vector<SearchCollection> collections{
        {QStringLiteral("1"), root.filePath(QStringLiteral("one")), std::nullopt},
        {QStringLiteral("2"), root.filePath(QStringLiteral("two")), std::nullopt},
        {QStringLiteral("3"), root.filePath(QStringLiteral("three")), std::nullopt},
        {QStringLiteral("missing"), root.filePath(QStringLiteral("gone")), std::nullopt},
    };
    std::vector<std::string> got;
    // The number is the collection's place in the vector, counted from 0, not its id: the
    // collection with the id "1" gives 0.
    for (const DataFileEntry &e : buildDataFileList(collections))
        got.push_back(std::to_string(e.collection) + " " + QDir(dir.path()).relativeFilePath(e.path).toStdString());
    // Without case the order is MRc, msA, then MSB and MSb, which are equal; the capital goes
    // first, so the result doesn't hang on the order in which the folder returns them. MS.stignore
    // stays, because only the whole name .stignore belongs to the sync tool.
    const std::vector<std::string> expected{"0 one/Res/.IMhidden", "0 one/Res/MRc",   "0 one/Res/msA",
                                            "0 one/Res/MSB",       "0 one/Res/MSb",   "1 two/Res/MS.stignore",
                                            "2 three/Res/MRz",
                                            "2 three/Res/MSlinked"};
    EXPECT_EQ(got, expected);
}

struct TitlesCase {
    const char *name;
    const char *tree;                     // SpisTree.txt; nullptr: none
    // Titles that are already on display. When set, they are used in place of the file, even where
    // the two differ.
    std::optional<QStringList> shown;
    QStringList titles;
};

void PrintTo(const TitlesCase &c, std::ostream *os) { *os << c.name; }

class CollectionTitlesTest : public ::testing::TestWithParam<TitlesCase> {};

TEST_P(CollectionTitlesTest, ReadsTheTitlesInTreeOrder)
{
    const TitlesCase &c = GetParam();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Res"));
    if (c.tree)
        writeFile(QDir(dir.path()).filePath(QStringLiteral("SpisTree.txt")), c.tree);
    // The fields are the id, the folder and the shown titles. The id plays no part in the expected
    // result.
    EXPECT_EQ(collectionTitles(SearchCollection{QStringLiteral("c"), dir.path(), c.shown}), c.titles);
}

// The title is the third field of a line, and lines starting with R and with P both give one, in
// the order of the file. In the damaged tree the second line has "x" where the others have a
// number. Reading stops there: "Дом" from before it is kept, and "Потом" after it is left out
// although its own line is well formed.
INSTANTIATE_TEST_SUITE_P(
    Trees, CollectionTitlesTest,
    ::testing::Values(
        TitlesCase{"tree_file", "R|0|Дом|0|\r\nP|1|Покупки|2|MS@MSab12\r\nP|2|Фото|4|IM@\r\nR|0|Работа|0|\r\n",
                   std::nullopt, {"Дом", "Покупки", "Фото", "Работа"}},
        TitlesCase{"shown_titles_win", "R|0|Дом|0|\r\n", QStringList{"Дом", "Новый узел"}, {"Дом", "Новый узел"}},
        TitlesCase{"no_tree_file", nullptr, std::nullopt, {}},
        TitlesCase{"damaged_keeps_what_was_read", "R|0|Дом|0|\r\nP|x|Сломано|1|\r\nR|0|Потом|0|\r\n", std::nullopt,
                   {"Дом"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A title matches when the text occurs anywhere in it, as in "Старые покупки". The titles come
// back unfolded and in their given order.
TEST(MatchingTitlesTest, MatchesExactlyAndKeepsOrder)
{
    const QStringList titles{"Покупки", "покупки на даче", "Счета", "Старые покупки"};
    EXPECT_EQ(matchingTitles(titles, QStringLiteral("покупки")), (QStringList{"покупки на даче", "Старые покупки"}));
    EXPECT_EQ(matchingTitles(titles, QStringLiteral("ПОКУПКИ")), QStringList());
    EXPECT_EQ(matchingTitles(titles, QStringLiteral("ПОКУПКИ"), CaseMatch::Folded),
              (QStringList{"Покупки", "покупки на даче", "Старые покупки"}));
    // Ё and е fold to the same letter, so "ёж" finds "ежевика". "Еда" shares only the first letter
    // and stays out.
    EXPECT_EQ(matchingTitles({"Ёж", "ежевика", "Еда"}, QStringLiteral("ёж"), CaseMatch::Folded),
              (QStringList{"Ёж", "ежевика"}));
}

// The byte folding agrees with the folding of the text the bytes decode to, at every place: for
// every character alone, and for bytes that are only partly UTF-8.
TEST(CaseFoldTest, BytesFoldAsTheirText)
{
    // The output has exactly the size of the input, because foldUtf8 writes one byte for each byte
    // it reads. That is what lets a place in the folded bytes serve as a place in the file.
    auto foldedBytes = [](const QByteArray &in) {
        QByteArray out(in.size(), '\0');
        foldUtf8(in, out.data());
        return out;
    };
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from FFFF to 0 and the
    // loop would never end.
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Halves of surrogate pairs are no characters and have no UTF-8 form to compare.
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        ASSERT_EQ(foldedBytes(one.toUtf8()), foldedCase(one).toUtf8()) << "U+" << std::hex << unsigned(c);
    }
    // Lead bytes, continuation bytes and letters in any order.
    const unsigned char alphabet[] = {0xD0, 0xD1, 0x81, 0x91, 0x90, 0x9F, 0xA0, 0xAF, 0xB5, 0x80,
                                      0xE0, 0xFF, 'A', 'z', 0xC3};
    // A fixed seed gives the same byte strings in each run, so a failure can be repeated.
    quint32 state = 1;
    for (int run = 0; run < 20000; ++run) {
        QByteArray bytes;
        for (int i = 0; i < 8; ++i) {
            state = state * 1103515245u + 12345u;
            // Takes the upper bits, since the low bits of such a generator repeat after a few
            // steps. The multiplication above is meant to wrap at 32 bits.
            bytes += char(alphabet[(state >> 16) % sizeof alphabet]);
        }
        // Both sides are compared as text. Broken sequences decode to U+FFFD, so this also shows
        // that folding neither repairs a broken sequence nor breaks a whole one.
        ASSERT_EQ(QString::fromUtf8(foldedBytes(bytes)), foldedCase(QString::fromUtf8(bytes))) << bytes.toHex().toStdString();
    }
}

// Every byte that folds to a byte in some surroundings is among the bytes said to fold to it, so
// that looking for those alone misses no place of a folded text.
TEST(CaseFoldTest, EveryByteFoldingToAByteIsKnown)
{
    // A byte can always stand for itself, so it must be in its own list. Four is reached by the
    // letter е: Е, е, Ё and ё end in the bytes 95, B5, 81 and 91 and all fold alike.
    for (int to = 0; to < 256; ++to) {
        const QByteArray sources = bytesFoldingTo(uchar(to));
        ASSERT_TRUE(sources.contains(char(to)));
        ASSERT_LE(sources.size(), 4);
    }
    // Goes through all 16777216 triples, since a byte's folding depends on both neighbours. Р is
    // D0 A0 and р is D1 80: the lead byte changes with the byte after it, and the second byte with
    // the one before it.
    for (int before = 0; before < 256; ++before) {
        for (int byte = 0; byte < 256; ++byte) {
            for (int after = 0; after < 256; ++after) {
                const unsigned char to = foldedUtf8Byte(uchar(before), uchar(byte), uchar(after));
                // Bytes that fold to themselves were settled by the loop above, so the list is
                // fetched only for those that change.
                if (to != byte && !bytesFoldingTo(to).contains(char(byte)))
                    FAIL() << std::hex << before << " " << byte << " " << after << " folds to " << int(to);
            }
        }
    }
}

TEST(CaseFoldTest, SearchTextFindsThePlaceInTheOriginal)
{
    const SearchText folded(QStringLiteral("ёж"), CaseMatch::Folded);
    // "Большой" and the space take places 0 to 7, so ЕЖ is at 8 and ёж at 13. The text has 15
    // units; a start at 16 lies past its end and must give -1, not read beyond it.
    EXPECT_EQ(folded.indexIn(u"Большой ЕЖ и ёж"), 8);
    EXPECT_EQ(folded.indexIn(u"Большой ЕЖ и ёж", 9), 13);
    EXPECT_EQ(folded.indexIn(u"Большой ЕЖ и ёж", 16), -1);
    EXPECT_EQ(SearchText(QStringLiteral("ёж"), CaseMatch::Exact).indexIn(u"Большой ЕЖ и ёж"), 13);

    // Against folding all of the haystack: every place, from every start, in texts of letters
    // that fold alike.
    const QString alphabet = QStringLiteral("еЕёЁжЖaA ");
    quint32 state = 7;
    // Holds state by reference, so that each call goes on with the sequence and gives a new text.
    auto text = [&](int length) {
        QString out;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            out += alphabet.at((state >> 16) % alphabet.size());
        }
        return out;
    };
    for (int run = 0; run < 3000; ++run) {
        // Needles have 1 to 3 letters and haystacks 0 to 11, so some needles are longer than the
        // text: run 2 looks for 3 letters in 2.
        const QString needle = text(1 + run % 3);
        const QString haystack = text(run % 12);
        const SearchText searched(needle, CaseMatch::Folded);
        // The start runs up to and including the size, where nothing is left to search.
        for (qsizetype from = 0; from <= haystack.size(); ++from) {
            // The expected place comes from a plain indexOf on folded copies. It can be compared
            // directly because folding keeps the length, so a place in the copy is the same place
            // in the original.
            ASSERT_EQ(searched.indexIn(haystack, from), foldedCase(haystack).indexOf(foldedCase(needle), from))
                << needle.toStdString() << " in " << haystack.toStdString() << " from " << from;
        }
    }
}

// The counterpart for UTF-16 units of the check on bytes above. Surrogates aren't left out here,
// because foldedUnit takes a single unit and has to give an answer for each value.
TEST(CaseFoldTest, EveryUnitFoldingToAUnitIsKnown)
{
    for (char32_t c = 0; c < 0x10000; ++c) {
        const char16_t to = foldedUnit(char16_t(c));
        ASSERT_TRUE(unitsFoldingTo(to).contains(QChar(char16_t(c)))) << std::hex << unsigned(c);
    }
}

} // namespace
