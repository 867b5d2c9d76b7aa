/*
 * Passes numeric error codes to fileErrorText and compares the whole Russian message; 0 and 107
 * stand for codes without a text of their own, which share one fallback.
 */
#include "model/file_error_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int code;
    const char *text;
};

class FileErrorTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(FileErrorTextTest, NamesTheError)
{
    // The expected texts are narrow literals holding UTF-8 bytes, so they are decoded before the
    // comparison.
    EXPECT_EQ(fileErrorText(GetParam().code), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Codes, FileErrorTextTest,
                         ::testing::Values(Case{2, "Файл не найден!"}, Case{16, "Нельзя удалять тек. директорию."},
                                           Case{101, "Ошибка при записи на диск!"}, Case{106, "Неверный номер"},
                                           Case{150, "Диск защищён от записи."},
                                           Case{160, "Это не обычный файл: данные читаются только из обычных файлов."},
                                           Case{0, "Не распознанная файловая ошибка"},
                                           Case{107, "Не распознанная файловая ошибка"}));

} // namespace
