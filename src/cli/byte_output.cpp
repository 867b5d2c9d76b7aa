#include "cli/byte_output.h"

#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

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

void ByteOutput::putUtf8(QStringView text)
{
    // Qt's encoder takes one character at a time outside ASCII, and most printed text is
    // Cyrillic: a seventh of the time of printing a big text. Characters of one to three bytes
    // are encoded here; a surrogate, paired or not, goes through Qt's encoder as before.
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        if (kPiece - m_used < 8)
            flush();
        char *out = m_buffer.get() + m_used;
        const char16_t *const stop = p + std::min<qsizetype>(end - p, qsizetype(kPiece - m_used) / 3);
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
