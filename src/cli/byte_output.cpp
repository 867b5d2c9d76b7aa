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
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // In slices, so that a text of hundreds of megabytes is never held twice.
    constexpr qsizetype kSlice = 16 * 1024;
    while (!text.isEmpty()) {
        qsizetype n = std::min(text.size(), kSlice);
        if (n < text.size() && text[n - 1].isHighSurrogate())
            --n; // a pair is encoded whole
        const QStringView slice = text.first(n);
        if (m_used + size_t(utf8.requiredSpace(slice.size())) > kPiece)
            flush();
        char *end = utf8.appendToBuffer(m_buffer.get() + m_used, slice);
        m_used = size_t(end - m_buffer.get());
        text = text.sliced(n);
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
