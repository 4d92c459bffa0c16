/*
 * The guard's route depends on the effective uid. Without root it clears the write bits with chmod
 * and keeps the old mode. As root it enters a private mount namespace once and bind-mounts the
 * path read-only onto itself. Any failing step stores its errno text as the skip reason. The
 * destructor undoes what was done: a detached unmount if the bind mount exists, otherwise the
 * saved mode.
 */
#include "ReadOnlyPath.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Once per process: mounts made from here on stay inside it.
QString enterOwnMountNamespace()
{
    // The static initializer runs once per process and caches its result, empty or an error, so a
    // failed unshare is not retried. Making / recursively private keeps later mounts from
    // spreading outside the process.
    static const QString failure = []() -> QString {
        if (::unshare(CLONE_NEWNS) != 0)
            return systemError("unshare(CLONE_NEWNS)");
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return systemError("making / private");
        return {};
    }();
    return failure;
}

} // namespace

ReadOnlyPath::ReadOnlyPath(const QString &path)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::geteuid() != 0) {
        struct stat st
        {
        };
        if (::stat(native.constData(), &st) != 0) {
            m_skipReason = systemError("stat");
            return;
        }
        // Only the permission bits are kept; 0755 becomes 0555 after the write bits are masked.
        m_previousMode = st.st_mode & 07777;
        if (::chmod(native.constData(), m_previousMode & ~unsigned(S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
            m_skipReason = systemError("chmod");
        return;
    }
    const QString namespaceFailure = enterOwnMountNamespace();
    if (!namespaceFailure.isEmpty()) {
        m_skipReason = QStringLiteral("running as root, where permission bits do not stop writing, and no read-only mount is "
                                      "possible here (%1)")
                           .arg(namespaceFailure);
        return;
    }
    if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_skipReason = systemError("bind mount");
        return;
    }
    m_mounted = true;
    // The read-only flag takes effect on a bind mount only through a remount. m_mounted is set
    // first so a failed remount is still unmounted.
    if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        m_skipReason = systemError("read-only remount");
}

ReadOnlyPath::~ReadOnlyPath()
{
    const QByteArray native = QFile::encodeName(m_path);
    // A failed stat leaves m_previousMode at 0, so there is no mode to restore.
    if (m_mounted)
        ::umount2(native.constData(), MNT_DETACH);
    else if (m_previousMode)
        ::chmod(native.constData(), m_previousMode);
}
