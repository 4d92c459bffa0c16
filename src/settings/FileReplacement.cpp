#include "FileReplacement.h"

#include "SafeFile.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

FileReplacement::FileReplacement(const QString &fileName)
    : m_fileName(fileName)
    , m_file(fileName)
{
}

bool FileReplacement::open()
{
    switch (SafeFile::kind(m_fileName)) {
    case SafeFile::Kind::Missing:
    case SafeFile::Kind::Regular:
        break;
    case SafeFile::Kind::Folder:
        return fail(QStringLiteral("it is a folder"));
    case SafeFile::Kind::Stream:
        return fail(QStringLiteral("it is not a regular file"));
    }
    // Unbuffered: every write reaches the system at once and its result is
    // seen here (a buffered write can fail later, where it is easy to miss).
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    return true;
}

bool FileReplacement::write(const QByteArray &data)
{
    if (m_failed)
        return false;
    if (!m_file.isOpen())
        return fail(QStringLiteral("not opened"));
    // A short write is not yet an error to the system; the next one says why.
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = m_file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(m_file.error() != QFileDevice::NoError ? m_file.errorString() : QStringLiteral("nothing written"));
        done += n;
    }
    return true;
}

bool FileReplacement::commit()
{
    if (m_failed)
        return false;
    if (!m_file.isOpen())
        return fail(QStringLiteral("not opened"));
#ifdef Q_OS_UNIX
    // Some file systems report a full disk or a lost device only here.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(qt_error_string(errno));
#endif
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

bool FileReplacement::fail(const QString &reason)
{
    if (!m_failed)
        m_error = reason;
    m_failed = true;
    if (m_file.isOpen()) {
        // Discards the temporary file; the target is not touched.
        m_file.cancelWriting();
        m_file.commit();
    }
    return false;
}

bool FileReplacement::replace(const QString &fileName, const QByteArray &data, QString *error)
{
    FileReplacement file(fileName);
    if (file.open() && file.write(data) && file.commit())
        return true;
    *error = file.errorString();
    return false;
}
