/*
 * Decodes the byte text of RTF with tables that are filled once per process from the system's
 * converter. The constructor looks the page number up, falls back to 1252 when the number is not
 * listed or the converter lacks it, and copies the shared table; a multi-byte page also gets a
 * decoder of its own. decode() then goes by table or by converter, and leaves control codes out
 * either way. The static queries need no object and answer from the same lists.
 */
#include "formats/rtf_code_page.h"

#include <QString>
#include <algorithm>
#include <mutex>

namespace {

struct PageName {
    int codePage;
    const char *name;  // as the converter (ICU) knows it
    bool multiByte;
};

constexpr std::array kPages{
    PageName{437, "IBM437", false},        PageName{850, "IBM850", false},
    PageName{852, "IBM852", false},        PageName{866, "IBM866", false},
    PageName{874, "windows-874", false},   PageName{932, "windows-932", true},
    PageName{936, "windows-936", true},    PageName{949, "windows-949", true},
    PageName{950, "windows-950", true},    PageName{1250, "windows-1250", false},
    PageName{1251, "windows-1251", false}, PageName{1252, "windows-1252", false},
    PageName{1253, "windows-1253", false}, PageName{1254, "windows-1254", false},
    PageName{1255, "windows-1255", false}, PageName{1256, "windows-1256", false},
    PageName{1257, "windows-1257", false}, PageName{1258, "windows-1258", false},
    PageName{10000, "macintosh", false},   PageName{20866, "KOI8-R", false},
    PageName{28591, "ISO-8859-1", false},  PageName{65001, "UTF-8", true},
};

struct CharsetPage {
    int charset;
    int codePage;
};

// \fcharset values of the Windows font charsets. Symbol (2) keeps the byte values: its letters
// are glyph positions, and Latin-1 shows them as the characters their codes name.
constexpr std::array kCharsets{
    CharsetPage{0, 1252},   CharsetPage{2, 28591},  CharsetPage{77, 10000}, CharsetPage{128, 932},
    CharsetPage{129, 949},  CharsetPage{134, 936},  CharsetPage{136, 950},  CharsetPage{161, 1253},
    CharsetPage{162, 1254}, CharsetPage{163, 1258}, CharsetPage{177, 1255}, CharsetPage{178, 1256},
    CharsetPage{186, 1257}, CharsetPage{204, 1251}, CharsetPage{222, 874},  CharsetPage{238, 1250},
    CharsetPage{255, 437},
};

// The result points into kPages and not at a copy, because pageData() works out its index from
// that address.
const PageName *findPage(int codePage)
{
    auto it = std::find_if(kPages.begin(), kPages.end(),
                           [codePage](const PageName &p) { return p.codePage == codePage; });
    return it == kPages.end() ? nullptr : &*it;
}

struct PageData {
    bool supported = false;
    std::array<char16_t, 256> table{};
};

// Asking the converter costs more than parsing a small document, and a search parses thousands:
// each page is asked once per process.
const PageData &pageData(const PageName &page)
{
    // There is one flag a page, so that threads asking for the same page wait for a single
    // conversion and the other pages are not held up.
    static std::array<std::once_flag, kPages.size()> once;
    static std::array<PageData, kPages.size()> pages;
    const size_t index = size_t(&page - kPages.data());
    std::call_once(once[index], [&page, &data = pages[index]] {
        QStringDecoder decoder(page.name, QStringConverter::Flag::Stateless);
        data.supported = decoder.isValid();
        // Control codes are no text; 0 marks a byte that gives no character.
        for (int b = 0; b < 128; ++b)
            data.table[b] = b < 0x20 && b != '\t' ? 0 : char16_t(b);
        // A multi-byte page keeps 0 from 128 on, since a lone byte there need not be a character;
        // decode() does not read the table for such a page.
        if (page.multiByte || !data.supported)
            return;
        for (int b = 128; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            // Anything but exactly one printable UTF-16 unit counts as undefined. In 1252 the byte
            // 0x80 gives one unit, U+20AC, and is kept.
            data.table[b] = c.size() == 1 && c.at(0).unicode() >= 0x20 ? char16_t(c.at(0).unicode()) : u'\uFFFD';
        }
    });
    return pages[index];
}

} // namespace

RtfCodePage::RtfCodePage(int codePage)
{
    const PageName *page = findPage(codePage);
    // kPages lists 1252, so page is not null after this.
    if (!page || !pageData(*page).supported)
        page = findPage(1252);
    m_codePage = page->codePage;
    m_multiByte = page->multiByte;
    m_table = pageData(*page).table;
    if (m_multiByte)
        m_decoder = QStringDecoder(page->name, QStringConverter::Flag::Stateless);
}

void RtfCodePage::decode(std::string_view bytes, std::u16string &out)
{
    if (!m_multiByte) {
        for (char b : bytes) {
            if (const char16_t c = m_table[static_cast<unsigned char>(b)])
                out.push_back(c);
        }
        return;
    }
    const QString text = m_decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    for (QChar c : text) {
        // This test comes before the range test, which would drop 0x1A as a control code.
        if (c.unicode() == 0x1A)
            out.push_back(u'\uFFFD');  // the converter's mark for a byte it cannot decode
        else if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            out.push_back(c.unicode());
    }
}

int RtfCodePage::forCharset(int charset)
{
    auto it = std::find_if(kCharsets.begin(), kCharsets.end(),
                           [charset](const CharsetPage &c) { return c.charset == charset; });
    // Charset 204 gives 1251; charset 1 is not listed and gives 0.
    return it == kCharsets.end() ? 0 : it->codePage;
}

bool RtfCodePage::isSupported(int codePage)
{
    const PageName *page = findPage(codePage);
    return page && pageData(*page).supported;
}
