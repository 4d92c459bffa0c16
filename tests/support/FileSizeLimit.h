#pragma once

#include <QtGlobal>

#include <sys/resource.h>

// A full disk for this process, without root and for root alike: while it
// lives, no file can grow past a few bytes (RLIMIT_FSIZE), and a write past
// that fails with EFBIG instead of ending the process with SIGXFSZ. Keep it
// around the one operation under test: the test's own log files obey it too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    struct rlimit m_previous
    {
    };
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};
