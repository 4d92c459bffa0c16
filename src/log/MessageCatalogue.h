#pragma once

#include "MessageEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The terminal's messages, read from the firmware's "messages.h". The terminal
// logs only a message number; the n-th line of the header that carries a
// message comment is message n, whatever value the header writes.
class MessageCatalogue
{
public:
    // The largest header read. The firmware's own takes tens of kilobytes.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // Reads folder + "messages.h" (plain concatenation: the folder ends with a
    // separator, and an empty folder means the current directory). A missing
    // file leaves the catalogue as it was and is not an error; a file that
    // exists but cannot be read (a FIFO, a folder, a file over MaxFileBytes)
    // leaves it as it was too and returns false (errorString()).
    bool loadMessages(const QString &folder);
    // Replaces the catalogue with the message lines of a header's bytes
    // (MessageHeader has the grammar). A message whose comment is empty
    // shows its identifier.
    void loadText(const QByteArray &bytes);

    QString errorString() const { return m_error; }
    // The file the last loadMessages() tried.
    QString path() const { return m_path; }
    // Why the catalogue is empty, in plain words with the file that was
    // tried; empty when it holds messages or no file was tried.
    QString problem() const;

    QList<MessageEntry> MessageStrings;
    qint32 MessageCount = 0;

private:
    enum class FileState { NotTried, Missing, Unreadable, Read };

    QString m_error;
    QString m_path;
    FileState m_file = FileState::NotTried;
};
