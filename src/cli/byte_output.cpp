#include "cli/byte_output.h"

#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

ByteOutput::ByteOutput(int fd)
    : m_fd(fd)
    , m_buffer(new char[kPiece])
{
}

ByteOutput::~ByteOutput() { flush(); }

void ByteOutput::put(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_used == kPiece)
            flush();
        const size_t n = std::min(bytes.size(), kPiece - m_used);
        std::copy_n(bytes.data(), n, m_buffer.get() + m_used);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

void ByteOutput::putSpaces(int count)
{
    static constexpr std::string_view kSpaces = "                                                                ";
    for (; count > 0; count -= int(kSpaces.size()))
        put(kSpaces.substr(0, std::min(size_t(count), kSpaces.size())));
}

namespace {

// Characters of one to three bytes, from p up to stop or the first surrogate; returns where it
// stopped. out must have room for three bytes a character.
const char16_t *encodeScalar(const char16_t *p, const char16_t *stop, char *&out)
{
    for (; p < stop; ++p) {
        const char16_t c = *p;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            out[0] = char(0xC0 | c >> 6);
            out[1] = char(0x80 | (c & 0x3F));
            out += 2;
        } else if (!QChar::isSurrogate(c)) {
            out[0] = char(0xE0 | c >> 12);
            out[1] = char(0x80 | ((c >> 6) & 0x3F));
            out[2] = char(0x80 | (c & 0x3F));
            out += 3;
        } else {
            break;
        }
    }
    return p;
}

#if defined(__x86_64__)
// Eight characters below U+0800 at a time: each becomes its two-byte form, or its one byte when it
// is ASCII, and one shuffle, chosen by which of the eight are ASCII, packs the bytes together.
// Latin and Cyrillic mix within every word, which made the branches of the loop above mispredict
// at nearly every letter; this took printing a big text from a fifth of the command's time to a
// small part of it.
struct Shuffles {
    unsigned char pick[256][16];
    unsigned char length[256];
};

constexpr Shuffles makeShuffles()
{
    Shuffles s{};
    for (int ascii = 0; ascii < 256; ++ascii) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            s.pick[ascii][n++] = static_cast<unsigned char>(2 * i);
            if (!(ascii >> i & 1))
                s.pick[ascii][n++] = static_cast<unsigned char>(2 * i + 1);
        }
        s.length[ascii] = static_cast<unsigned char>(n);
        while (n < 16)
            s.pick[ascii][n++] = 0x80; // a zero byte, past the end of what is kept
    }
    return s;
}

alignas(16) constexpr Shuffles kShuffles = makeShuffles();

// Writes 16 bytes at out (of which it returns how many count), or returns 0 when one of the eight
// characters needs three bytes or is a surrogate.
__attribute__((target("ssse3"))) size_t encodeEight(const char16_t *p, char *out)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(c, _mm_set1_epi16(short(0xF800))), zero)) != 0xFFFF)
        return 0;
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(c, _mm_set1_epi16(short(0xFF80))), zero);
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(c, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_or_si128(_mm_and_si128(c, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i two = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
    const __m128i both = _mm_or_si128(_mm_and_si128(ascii, c), _mm_andnot_si128(ascii, two));
    const int mask = _mm_movemask_epi8(_mm_packs_epi16(ascii, zero)) & 0xFF;
    const __m128i pick = _mm_load_si128(reinterpret_cast<const __m128i *>(kShuffles.pick[mask]));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(both, pick));
    return kShuffles.length[mask];
}

const char16_t *encode(const char16_t *p, const char16_t *stop, char *&out)
{
    static const bool kShuffle = __builtin_cpu_supports("ssse3");
    if (kShuffle) {
        while (stop - p >= 8) {
            if (const size_t n = encodeEight(p, out)) {
                p += 8;
                out += n;
                continue;
            }
            const char16_t *const eight = p + 8;
            p = encodeScalar(p, eight, out);
            if (p < eight)
                return p; // a surrogate
        }
    }
    return encodeScalar(p, stop, out);
}
#else
const char16_t *encode(const char16_t *p, const char16_t *stop, char *&out) { return encodeScalar(p, stop, out); }
#endif

} // namespace

void ByteOutput::putUtf8(QStringView text)
{
    // Qt's encoder takes one character at a time outside ASCII, and most printed text is
    // Cyrillic. Characters of one to three bytes are encoded here; a surrogate, paired or not,
    // goes through Qt's encoder as before.
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // Room for three bytes a character and the 16 that one step of eight stores.
        if (kPiece - m_used < 32)
            flush();
        char *out = m_buffer.get() + m_used;
        const char16_t *const stop = p + std::min<qsizetype>(end - p, qsizetype(kPiece - m_used - 16) / 3);
        p = encode(p, stop, out);
        m_used = size_t(out - m_buffer.get());
        if (p < stop) {
            const qsizetype n = QChar::isHighSurrogate(p[0]) && p + 1 < end && QChar::isLowSurrogate(p[1]) ? 2 : 1;
            if (kPiece - m_used < 8)
                flush();
            QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            char *after = utf8.appendToBuffer(m_buffer.get() + m_used, QStringView(p, n));
            m_used = size_t(after - m_buffer.get());
            p += n;
        }
    }
}

void ByteOutput::flush()
{
    const char *p = m_buffer.get();
    size_t left = m_used;
    while (left && !m_failed) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    m_used = 0;
}
