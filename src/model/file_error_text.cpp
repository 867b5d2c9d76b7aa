/*
 * Turns a file error code into a message by a linear search of a fixed table, whose entries hold
 * text identifiers.
 */
#include "model/file_error_text.h"

#include "platform/file_error.h"
#include "texts/texts.h"

#include <array>

namespace {

struct Entry {
    int code;
    Txt text;
};

constexpr std::array kTexts{
    Entry{2, Txt::file_error_2},     Entry{3, Txt::file_error_3},     Entry{4, Txt::file_error_4},
    Entry{5, Txt::file_error_5},     Entry{12, Txt::file_error_12},   Entry{15, Txt::file_error_15},
    Entry{16, Txt::file_error_16},   Entry{100, Txt::file_error_100}, Entry{101, Txt::file_error_101},
    Entry{102, Txt::file_error_102}, Entry{103, Txt::file_error_103}, Entry{104, Txt::file_error_104},
    Entry{105, Txt::file_error_105}, Entry{106, Txt::file_error_106}, Entry{150, Txt::file_error_150},
    Entry{kFileErrorNotRegular, Txt::file_error_160}, Entry{kFileErrorTooLarge, Txt::file_error_161},
};

} // namespace

QString fileErrorText(int code)
{
    for (const Entry &e : kTexts) {
        // The text is fetched with tx() at each call, not stored in the table.
        if (e.code == code)
            return tx(e.text);
    }
    // Reached for every unlisted code, 0 included, so callers should test for success first.
    return tx(Txt::file_error_other);
}
