/*
 * The constructor starts the watcher thread. It sleeps up to the bound, then every 20 ms opens the
 * FIFO for writing without blocking and closes it again, setting m_fired when that worked. The
 * destructor sets m_done under the mutex and notifies, so either wait ends at once, then joins.
 */
#include "FifoRelease.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

FifoRelease::FifoRelease(const QString &fifo, std::chrono::milliseconds bound)
    : m_thread(&FifoRelease::watch, this, QFile::encodeName(fifo), bound)
{
}

FifoRelease::~FifoRelease()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_over.notify_all();
    m_thread.join();
}

void FifoRelease::watch(const QByteArray &fifo, std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate returns true once m_done is set, so a guard ended before the bound never
    // touches the FIFO.
    if (m_over.wait_for(lock, bound, [this] { return m_done; }))
        return;
    do {
        // Without waiting: this open succeeds only while a reader holds the
        // FIFO open or is waiting to.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_fired = true;
            ::close(fd);
        }
    } while (!m_over.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; }));
}
