#pragma once

#include <QString>

// Makes a file or a folder read-only for this process in a way that binds
// root as well. Without root the permission bits do it. Root ignores them,
// so as root the path is bind-mounted read-only onto itself inside a mount
// namespace of this process's own (nothing outside the process sees it, and
// it ends with the process). Where neither can be done, skipReason() says why.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString &path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    bool isActive() const { return m_skipReason.isEmpty(); }
    QString skipReason() const { return m_skipReason; }

private:
    QString m_path;
    QString m_skipReason;
    bool m_mounted = false;
    unsigned m_previousMode = 0;
};
