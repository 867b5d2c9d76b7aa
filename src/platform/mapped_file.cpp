#include "platform/mapped_file.h"

#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// What the handler may read: plain atomics, no locks.
// An empty range (end 0) matches no address.
struct Mapping {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cutShort{false};
    bool taken = false; // under g_slotsMutex
};

constexpr int kSlots = 8;
Mapping g_mappings[kSlots];
std::mutex g_slotsMutex; // taking and giving back slots, never in the handler
struct sigaction g_previous {};
std::uintptr_t g_pageSize = 4096;

void onBusError(int, siginfo_t *info, void *)
{
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Mapping &m : g_mappings) {
        if (at < m.begin.load() || at >= m.end.load())
            continue;
        // A zero page over the one that has no file behind it any more; mmap is a plain
        // system call and safe here.
        void *page = reinterpret_cast<void *>(at & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        m.cutShort.store(true);
        return;
    }
    // Not one of ours: returning runs the faulting access again, which now meets whatever
    // handled the signal before, as if this handler had never been there.
    ::sigaction(SIGBUS, &g_previous, nullptr);
}

void installHandlerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

MappedFile::~MappedFile() { close(); }

FileError::Code MappedFile::open(const QString &path, qint64 sizeLimit)
{
    close();
    int fd = -1;
    qint64 size = 0;
    if (const FileError::Code code = openFileToRead(path, sizeLimit, &fd, &size))
        return code;
    if (size == 0) {
        ::close(fd);
        return FileError::None;
    }
    installHandlerOnce();
    {
        const std::lock_guard lock(g_slotsMutex);
        for (int i = 0; i < kSlots && m_slot < 0; ++i) {
            if (!g_mappings[i].taken)
                m_slot = i;
        }
        if (m_slot >= 0)
            g_mappings[m_slot].taken = true;
    }
    if (m_slot < 0) {
        ::close(fd);
        return readFileWhole(path, &m_copy, sizeLimit);
    }
    // Populated at once: the pages come from the page cache in one call, not by a fault each.
    void *data = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int mapErrno = errno;
    ::close(fd);
    Mapping &m = g_mappings[m_slot];
    if (data == MAP_FAILED) {
        m_slot = -1;
        const std::lock_guard lock(g_slotsMutex);
        m.taken = false;
        return fileErrorCodeFromErrno(mapErrno, FileError::ReadFailed);
    }
    m_data = static_cast<const char *>(data);
    m_size = qsizetype(size);
    m.cutShort.store(false);
    m.begin.store(reinterpret_cast<std::uintptr_t>(m_data));
    m.end.store(reinterpret_cast<std::uintptr_t>(m_data) + std::uintptr_t(m_size));
    return FileError::None;
}

QByteArray MappedFile::bytes() const
{
    return m_data ? QByteArray::fromRawData(m_data, m_size) : m_copy;
}

bool MappedFile::wasCutShort() const { return m_slot >= 0 && g_mappings[m_slot].cutShort.load(); }

void MappedFile::close()
{
    m_copy.clear();
    if (m_slot < 0)
        return;
    Mapping &m = g_mappings[m_slot];
    // Out of the handler's sight before the pages go.
    m.end.store(0);
    m.begin.store(0);
    ::munmap(const_cast<char *>(m_data), size_t(m_size));
    {
        const std::lock_guard lock(g_slotsMutex);
        m.taken = false;
    }
    m_data = nullptr;
    m_size = 0;
    m_slot = -1;
}
