#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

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

namespace {

ReadResult withStatus(ReadResult::Status status)
{
    ReadResult r;
    r.status = status;
    return r;
}

ReadResult notRegular(ReadResult::Node node)
{
    ReadResult r = withStatus(ReadResult::NotRegular);
    r.node = node;
    return r;
}

ReadResult tooLarge(qint64 size, qint64 limit)
{
    ReadResult r = withStatus(ReadResult::TooLarge);
    r.size = size;
    r.limit = limit;
    return r;
}

ReadResult failed(const QString &error)
{
    ReadResult r = withStatus(ReadResult::Failed);
    r.error = error;
    return r;
}

#ifdef Q_OS_UNIX
ReadResult::Node nodeOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return ReadResult::Node::Folder;
    if (S_ISFIFO(mode))
        return ReadResult::Node::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return ReadResult::Node::Device;
    if (S_ISSOCK(mode))
        return ReadResult::Node::Socket;
    return ReadResult::Node::Other;
}
#endif

ReadResult::Node nodeOf(const QString &fileName)
{
#ifdef Q_OS_UNIX
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0)
        return nodeOf(st.st_mode);
#endif
    return QFileInfo(fileName).isDir() ? ReadResult::Node::Folder : ReadResult::Node::Other;
}

} // namespace

ReadResult read(const QString &fileName, qint64 maxBytes)
{
    switch (kind(fileName)) {
    case Kind::Missing:
        return withStatus(ReadResult::Missing);
    case Kind::Regular:
        break;
    case Kind::Folder:
    case Kind::Stream:
        return notRegular(nodeOf(fileName));
    }

    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting and checked again once open: a FIFO put in the
    // file's place after the look above must not hang the program.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return withStatus(ReadResult::Missing);
        return failed(qt_error_string(errno));
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular(nodeOf(st.st_mode));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(file.errorString());
    }
#else
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
#endif
    if (file.size() > maxBytes)
        return tooLarge(file.size(), maxBytes);
    // The size may grow while the file is read; the limit holds all the same.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (bytes.size() > maxBytes)
        return tooLarge(std::max(file.size(), qint64(bytes.size())), maxBytes);
    ReadResult r = withStatus(ReadResult::Ok);
    r.bytes = std::move(bytes);
    return r;
}

QString sizeText(qint64 bytes, Language language)
{
    const bool en = language == Language::English;
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = 1024 * KB;
    if (bytes >= MB)
        return QStringLiteral("%1 %2").arg(
            bytes % MB == 0 ? QString::number(bytes / MB) : QString::number(double(bytes) / MB, 'f', 1),
            en ? QStringLiteral("MB") : QStringLiteral("МБ"));
    if (bytes >= KB && bytes % KB == 0)
        return QStringLiteral("%1 %2").arg(bytes / KB).arg(en ? QStringLiteral("KB") : QStringLiteral("КБ"));
    return QStringLiteral("%1 %2").arg(bytes).arg(en ? QStringLiteral("bytes") : QStringLiteral("байт"));
}

QString ReadResult::reason(Language language) const
{
    const bool en = language == Language::English;
    switch (status) {
    case Ok:
        return {};
    case Missing:
        return en ? QStringLiteral("no such file") : QStringLiteral("файл не найден");
    case NotRegular:
        switch (node) {
        case Node::Folder:
            return en ? QStringLiteral("it is a folder, not a file") : QStringLiteral("это папка, а не файл");
        case Node::Fifo:
            return en ? QStringLiteral("it is a FIFO, not a regular file")
                      : QStringLiteral("это канал (FIFO), а не обычный файл");
        case Node::Device:
            return en ? QStringLiteral("it is a device, not a regular file")
                      : QStringLiteral("это устройство, а не обычный файл");
        case Node::Socket:
            return en ? QStringLiteral("it is a socket, not a regular file") : QStringLiteral("это сокет, а не обычный файл");
        case Node::Other:
            break;
        }
        return en ? QStringLiteral("it is not a regular file") : QStringLiteral("это не обычный файл");
    case TooLarge:
        return en
            ? QStringLiteral("it holds %1, more than the %2 allowed").arg(sizeText(size, language), sizeText(limit, language))
            : QStringLiteral("в нём %1, а допустимо не больше %2").arg(sizeText(size, language), sizeText(limit, language));
    case Failed:
        break;
    }
    return error;
}

bool writeInPlace(const QString &fileName, const QByteArray &data, QString *error)
{
    // Appending, and never creating: a device or a pipe has no end to cut,
    // and a descriptor the shell opened onto a file keeps what the shell
    // asked for ("> file" has already emptied it, ">> file" adds to it).
#ifdef Q_OS_UNIX
    // Plain system calls: Qt's would start a wait again after a signal, and
    // a FIFO with no reader or a pipe nobody empties would hold the tool,
    // and its port, for good.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n <= 0) {
            *error = n < 0 ? qt_error_string(errno) : QStringLiteral("nothing written");
            ::close(fd);
            return false;
        }
        done += n;
    }
    // After a close that fails the descriptor is gone all the same, EINTR
    // included; what was written stays written.
    if (::close(fd) != 0 && errno != EINTR) {
        *error = qt_error_string(errno);
        return false;
    }
    return true;
#else
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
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
#endif
}

} // namespace SafeFile
