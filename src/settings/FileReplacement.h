#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Writes a whole regular file so that a failure at any step leaves the
// previous file exactly as it was: the new content goes to a temporary file
// beside it, every write and the sync to disk are checked, and only then is
// it renamed over the old one (QSaveFile alone would rename a file cut short
// by a full disk). A symbolic link is followed (the
// file it names is replaced, the link stays); the old file's permissions are
// kept. A file left unfinished is discarded.
class FileReplacement
{
public:
    explicit FileReplacement(const QString &fileName);

    QString fileName() const { return m_fileName; }

    // Refuses a target that is there but is not a regular file (a device, a
    // pipe, a folder: none of them may be swapped for a file), a file that
    // may not be written, and a folder where no file can be made.
    bool open();
    bool write(const QByteArray &data);
    bool commit();

    // The reason of the first failure.
    QString errorString() const { return m_error; }

    // open, write and commit in one; false with the reason in error.
    static bool replace(const QString &fileName, const QByteArray &data, QString *error);

private:
    bool fail(const QString &reason);

    QString m_fileName;
    QSaveFile m_file;
    QString m_error;
    bool m_failed = false;
};
