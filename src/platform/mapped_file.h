#pragma once

#include "platform/file_error.h"

#include <QByteArray>
#include <QString>

// A regular file mapped read-only, for a reader that goes once through a file it need not copy.
// It makes readFileWhole's checks. A file cut short while mapped would end the process with a
// bus error on the first page past its new end; those pages read as zeros instead, and
// wasCutShort() says that the bytes are not the file's.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // Returns 0, or the file error code as readFileWhole gives it.
    FileError::Code open(const QString &path, qint64 sizeLimit);
    // The file's bytes, valid while this object lives.
    QByteArray bytes() const;
    bool wasCutShort() const;

private:
    void close();

    const char *m_data = nullptr;
    qsizetype m_size = 0;
    int m_slot = -1;     // in the table the bus-error handler reads; -1 when not mapped
    QByteArray m_copy;   // read instead, when the table is full
};
