#pragma once

#include <QStringDecoder>
#include <array>
#include <string>
#include <string_view>

// One code page of the byte text in RTF (\'hh escapes and raw 8-bit bytes), decoded with the
// system's converter. A single-byte page is turned once into a table of its 256 characters, so
// that the hot path is one lookup a byte; multi-byte pages go through the converter every time.
class RtfCodePage {
public:
    // An unknown or unsupported page falls back to 1252, the page RTF assumes without \ansicpg.
    explicit RtfCodePage(int codePage);

    int codePage() const { return m_codePage; }
    bool isMultiByte() const { return m_multiByte; }
    // Single-byte pages only; 0 for a control code, which is no text.
    char16_t character(unsigned char byte) const { return m_table[byte]; }
    // Appends the characters of bytes, without control codes; a lead byte without its trail
    // byte is dropped, a byte the page does not define is U+FFFD.
    void decode(std::string_view bytes, std::u16string &out);

    // The code page a font's \fcharset stands for; 0 when the charset names none (DEFAULT_CHARSET
    // and unknown values), so that the document's \ansicpg applies.
    static int forCharset(int charset);
    // Whether the system can convert the page.
    static bool isSupported(int codePage);

private:
    int m_codePage = 1252;
    bool m_multiByte = false;
    std::array<char16_t, 256> m_table{};
    QStringDecoder m_decoder;
};
