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

struct ReadResult
{
    enum Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Failed;
    QByteArray bytes; // with Ok
    QString error; // with Failed: the system's reason
};

// Reads a regular file whole when it holds at most maxBytes. Anything else is
// refused without reading it.
ReadResult read(const QString &fileName, qint64 maxBytes);

// Writes data into something that is not a regular file (a device, a pipe,
// /dev/stdout) as it is: nothing is created, replaced or cut. Every write is
// checked; false with the system's reason in error.
bool writeInPlace(const QString &fileName, const QByteArray &data, QString *error);

} // namespace SafeFile
