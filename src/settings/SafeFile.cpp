#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SafeFile {

namespace {

// /dev/stdout and its kin name a descriptor the program already holds. When
// the shell sent it to a regular file, replacing "the file" would swap the
// shell's file for another behind its back, so these are written in place.
bool namesDescriptor(const QString &path)
{
    static const QRegularExpression alias(
        QStringLiteral(R"(^/(dev/(stdin|stdout|stderr|fd/[0-9]+)|proc/(self|thread-self|[0-9]+)/fd/[0-9]+)$)"));
    return !path.isEmpty() && alias.match(QDir::cleanPath(path)).hasMatch();
}

} // namespace

Kind kind(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return Kind::Missing;
    if (namesDescriptor(info.absoluteFilePath()) || (info.isSymLink() && namesDescriptor(info.symLinkTarget())))
        return Kind::Stream;
    if (info.isDir())
        return Kind::Folder;
    return info.isFile() ? Kind::Regular : Kind::Stream;
}

ReadResult read(const QString &fileName, qint64 maxBytes)
{
    ReadResult r;
    switch (kind(fileName)) {
    case Kind::Missing:
        r.status = ReadResult::Missing;
        return r;
    case Kind::Regular:
        break;
    case Kind::Folder:
    case Kind::Stream:
        r.status = ReadResult::NotRegular;
        return r;
    }

    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting and checked again once open: a FIFO put in the
    // file's place after the look above must not hang the program.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        r.error = qt_error_string(errno);
        return r;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = ReadResult::NotRegular;
        return r;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.error = file.errorString();
        return r;
    }
#else
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = file.errorString();
        return r;
    }
#endif
    if (file.size() > maxBytes) {
        r.status = ReadResult::TooLarge;
        return r;
    }
    // The size may grow while the file is read; the limit holds all the same.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        r.error = file.errorString();
        return r;
    }
    if (bytes.size() > maxBytes) {
        r.status = ReadResult::TooLarge;
        return r;
    }
    r.status = ReadResult::Ok;
    r.bytes = std::move(bytes);
    return r;
}

bool writeInPlace(const QString &fileName, const QByteArray &data, QString *error)
{
    // Appending, and never creating: a device or a pipe has no end to cut,
    // and a descriptor the shell opened onto a file keeps what the shell
    // asked for ("> file" has already emptied it, ">> file" adds to it).
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return false;
    }
#else
    file.setFileName(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
#endif
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            *error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("nothing written");
            return false;
        }
        done += n;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SafeFile
