#pragma once

#include <QStringView>
#include <memory>
#include <string_view>

// Standard output as bytes, written in pieces of 64 KiB: a QTextStream copied and converted every
// line anew and took a sixth of the time of printing a big tree or text.
class ByteOutput {
public:
    explicit ByteOutput(int fd);
    ~ByteOutput();
    ByteOutput(const ByteOutput &) = delete;
    ByteOutput &operator=(const ByteOutput &) = delete;

    void put(std::string_view bytes);
    void put(char c)
    {
        if (m_used == kPiece)
            flush();
        m_buffer[m_used++] = c;
    }
    void putSpaces(int count);
    // The text as UTF-8, encoded straight into the buffer; a lone surrogate as Qt encodes it.
    void putUtf8(QStringView text);
    void flush();

private:
    static constexpr size_t kPiece = 64 * 1024;
    int m_fd;
    bool m_failed = false; // a closed pipe: the rest is dropped, as a QTextStream drops it
    std::unique_ptr<char[]> m_buffer;
    size_t m_used = 0;
};
