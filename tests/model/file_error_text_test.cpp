/*
 * Checks the Russian texts shown for file error codes. Fixed codes are compared with their texts
 * first, then the codes of the table are tested for having distinct texts. Last, system errno
 * values go through fileErrorCodeFromErrno into fileErrorText, which shows that the cause travels
 * inside the code.
 */
#include "model/file_error_text.h"

#include "platform/file_error.h"
#include "texts/texts.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Case {
    int code;
    const char *text;
};

class FileErrorTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(FileErrorTextTest, NamesTheError)
{
    EXPECT_EQ(fileErrorText(GetParam().code), QString::fromUtf8(GetParam().text));
}

// Codes 0 and 107 have no entry and share the text for an unknown error; 107 lies right after the
// known 106, so a neighbour's text must not be taken.
INSTANTIATE_TEST_SUITE_P(Codes, FileErrorTextTest,
                         ::testing::Values(Case{2, "Файл не найден!"}, Case{16, "Нельзя удалять тек. директорию."},
                                           Case{101, "Ошибка при записи на диск!"}, Case{106, "Неверный номер"},
                                           Case{150, "Диск защищён от записи."},
                                           Case{160, "Это не обычный файл: данные читаются только из обычных файлов."},
                                           Case{0, "Не распознанная файловая ошибка"},
                                           Case{107, "Не распознанная файловая ошибка"}));

// Every file error has a text of its own.
TEST(FileErrorText, EveryCodeHasItsOwnText)
{
    texts::loadDefaultTexts();
    const FileError::Code codes[] = {
        FileError::NotFound,       FileError::PathNotFound, FileError::TooManyOpen,     FileError::AccessDenied,
        FileError::InvalidAccess,  FileError::InvalidDrive, FileError::CurrentFolder,   FileError::ReadFailed,
        FileError::WriteFailed,    FileError::NotAssigned,  FileError::NotOpen,         FileError::NotOpenForInput,
        FileError::NotOpenForOutput, FileError::InvalidNumber, FileError::WriteProtected, FileError::NotRegular,
        FileError::TooLarge,
    };
    // The set starts with the text for an unknown error, so a code that has no entry and falls
    // back to it fails as a repeat.
    QSet<QString> texts{fileErrorText(FileError::None)};
    for (const FileError::Code code : codes) {
        const QString text = fileErrorText(code);
        EXPECT_FALSE(texts.contains(text)) << int(code);
        texts.insert(text);
    }
}

// A code that carries the system's cause says it in the interface's language, never in the C
// library's words; the causes the table's text already says are not said twice.
TEST(FileErrorText, SaysTheCauseTheSystemGives)
{
    texts::loadDefaultTexts();
    // The fallback counts when the errno has no code of its own: EIO gives the write or the read
    // text depending on it. EROFS, EISDIR and ENOENT override it. For EACCES and ENOENT the text
    // says the cause already, so none is added. EHWPOISON has no wording and is shown by its
    // number, 133 on x86 and ARM Linux.
    const struct {
        int err;
        FileError::Code fallback;
        const char *text;
    } cases[] = {
        {ENOSPC, FileError::WriteFailed, "Ошибка при записи на диск! Причина: нет места на диске."},
        {EFBIG, FileError::WriteFailed, "Ошибка при записи на диск! Причина: файл больше, чем позволяет система."},
        {EIO, FileError::WriteFailed, "Ошибка при записи на диск! Причина: сбой ввода-вывода на устройстве."},
        {EIO, FileError::ReadFailed, "Ошибка при чтении диска! Причина: сбой ввода-вывода на устройстве."},
        {EROFS, FileError::WriteFailed, "Диск защищён от записи. Причина: файловая система доступна только для чтения."},
        {ENAMETOOLONG, FileError::AccessDenied, "Путь не найден! Причина: слишком длинное имя."},
        {EISDIR, FileError::WriteFailed, "Отказано в доступе. Причина: это папка, а не файл."},
        {EACCES, FileError::WriteFailed, "Отказано в доступе."},
        {ENOENT, FileError::AccessDenied, "Файл не найден!"},
        {ESTALE, FileError::ReadFailed, "Ошибка при чтении диска! Причина: файл на сетевом диске больше недоступен."},
        {EHWPOISON, FileError::WriteFailed, "Ошибка при записи на диск! Причина: системная ошибка 133."},
        {EHWPOISON, FileError::None, "Не распознанная файловая ошибка"},
    };
    for (const auto &c : cases) {
        // Kept as a plain int, because the value can carry the errno besides the code of the
        // table.
        const int code = fileErrorCodeFromErrno(c.err, c.fallback);
        EXPECT_EQ(fileErrorText(code), QString::fromUtf8(c.text)) << c.err;
    }
    // The text alone would not show whether a cause was packed in, so the code itself is compared:
    // with None as fallback the unknown errno is dropped.
    EXPECT_EQ(fileErrorCodeFromErrno(EHWPOISON, FileError::None), FileError::None) << "no error without a code of the table";
}

} // namespace
