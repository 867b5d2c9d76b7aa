#pragma once

#include <QThread>
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Prepares the items 0..count-1 on worker threads, a few ahead of the one who takes them, and
// hands them over in order: an export reads, converts and writes the next nodes on other
// threads while the calling thread says how far it got, is asked to stop, and sees the first
// error in the tree's order.
template <typename Result>
class OrderedWork {
public:
    OrderedWork(qsizetype count, std::function<Result(qsizetype)> prepare)
        : m_count(count), m_prepare(std::move(prepare))
    {
        // One thread writes; the others prepare, no more than a few, on a shared machine too.
        const int threads = qBound(1, QThread::idealThreadCount() - 1, 4);
        m_ahead = 2 * threads + 2;
        m_slots.resize(size_t(m_ahead));
        m_index.assign(size_t(m_ahead), -1);
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~OrderedWork()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
    OrderedWork(const OrderedWork &) = delete;
    OrderedWork &operator=(const OrderedWork &) = delete;

    // How far past the last item taken the workers may go.
    qsizetype ahead() const { return m_ahead; }

    // Item i, once it is ready; items are taken in order, each once.
    Result take(qsizetype i)
    {
        std::unique_lock lock(m_mutex);
        const size_t slot = size_t(i % m_ahead);
        m_changed.wait(lock, [&] { return m_index[slot] == i; });
        Result r = std::move(*m_slots[slot]);
        m_slots[slot].reset();
        m_index[slot] = -1;
        m_taken = i + 1;
        lock.unlock();
        m_changed.notify_all();
        return r;
    }

private:
    void work()
    {
        for (;;) {
            qsizetype i;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stopped || (m_next < m_count && m_next < m_taken + m_ahead); });
                if (m_stopped)
                    return;
                i = m_next++;
            }
            Result r = m_prepare(i);
            {
                std::lock_guard lock(m_mutex);
                m_slots[size_t(i % m_ahead)] = std::move(r);
                m_index[size_t(i % m_ahead)] = i;
            }
            m_changed.notify_all();
        }
    }

    const qsizetype m_count;
    const std::function<Result(qsizetype)> m_prepare;
    qsizetype m_ahead = 1;
    std::vector<std::optional<Result>> m_slots;
    std::vector<qsizetype> m_index;
    qsizetype m_next = 0;
    qsizetype m_taken = 0;
    bool m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
};
