#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Lets go of a reader stuck opening a FIFO: if the FIFO is still wanted after
// the bound, a thread of its own opens it for writing and closes it again
// until the guard ends, so a reader that waited for a writer reads an empty
// end instead of hanging the test. fired() tells that somebody did wait.
class FifoRelease
{
public:
    FifoRelease(const QString &fifo, std::chrono::milliseconds bound);
    ~FifoRelease();
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;

    bool fired() const { return m_fired; }

private:
    void watch(const QByteArray &fifo, std::chrono::milliseconds bound);

    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_done = false;
    std::atomic<bool> m_fired { false };
    std::thread m_thread;
};
