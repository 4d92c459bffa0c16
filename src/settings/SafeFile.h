#pragma once

#include <QByteArray>
#include <QString>

// Looking at and reading a file without surprises: a name that stands for a
// device, a pipe or a folder is told apart before anything is opened, so a
// FIFO never hangs the program and a device is never read without end.
namespace SafeFile {

enum class Kind {
    Missing, // nothing there (a dangling symbolic link included)
    Regular, // a regular file, directly or through symbolic links
    Folder,
    Stream, // a device, a pipe, a socket, or a name for an open descriptor (/dev/stdout)
};

// Follows symbolic links; never opens the file.
Kind kind(const QString &fileName);

// Which words a refusal is told in: the console tool speaks English, the
// windows Russian.
enum class Language { English, Russian };

struct ReadResult
{
    enum Status { Ok, Missing, NotRegular, TooLarge, Failed };
    enum class Node { Folder, Fifo, Device, Socket, Other };
    Status status = Failed;
    QByteArray bytes; // with Ok
    QString error; // with Failed: the system's reason
    Node node = Node::Other; // with NotRegular: what the name stands for
    qint64 size = 0; // with TooLarge: what the file holds
    qint64 limit = 0; // with TooLarge: the most that was allowed

    // Why the file was not read, as a clause for "cannot read FILE: ...":
    // "it is a FIFO, not a regular file", "it holds 200 MB, more than the
    // 1 MB allowed". Empty with Ok.
    QString reason(Language language) const;
};

// Reads a regular file whole when it holds at most maxBytes; symbolic links
// are followed and the file they lead to is what counts. Anything else is
// refused without reading it, and without waiting: a FIFO with no writer or
// a device is turned down at once.
ReadResult read(const QString &fileName, qint64 maxBytes);

// "512 bytes", "64 KB", "16 MB", "200.5 MB": a size for a message, with the
// point whatever the locale.
QString sizeText(qint64 bytes, Language language);

// Writes data into something that is not a regular file (a device, a pipe,
// /dev/stdout) as it is: nothing is created, replaced or cut. Every write is
// checked; false with the system's reason in error. A FIFO waits for its
// reader; a signal ends that wait, and a blocked write, with EINTR's reason
// (the handler must not restart system calls).
bool writeInPlace(const QString &fileName, const QByteArray &data, QString *error);

} // namespace SafeFile
