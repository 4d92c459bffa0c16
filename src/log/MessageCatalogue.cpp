/*
 * Loads the terminal's message catalogue from a header file and can explain why it is empty.
 * `loadMessages` reads folder + "messages.h" through SafeFile with a size cap and records the
 * absolute path and a FileState. On success it passes the bytes to `loadText`, which rebuilds
 * `MessageStrings` and `MessageCount`. `problem()` turns the count, FileState, path and error into
 * the sentence the log window's notice shows.
 */
#include "MessageCatalogue.h"

#include "LogLog.h"
#include "link/MessageHeader.h"
#include "settings/SafeFile.h"

#include <QFileInfo>

// Only warnings and above are logged by default.
Q_LOGGING_CATEGORY(lcLog, "taviron.log", QtWarningMsg)

bool MessageCatalogue::loadMessages(const QString &folder)
{
    // Cleared first, so `errorString()` describes only this call.
    m_error.clear();
    const QString path = folder + QStringLiteral("messages.h");
    // Recorded before reading, so `path()` and `problem()` name the file even when reading fails.
    m_path = QFileInfo(path).absoluteFilePath();
    const SafeFile::ReadResult file = SafeFile::read(path, MaxFileBytes);
    switch (file.status) {
    case SafeFile::ReadResult::Missing:
        m_file = FileState::Missing;
        qCWarning(lcLog).noquote() << "no message header at" << m_path;
        // Leaves `MessageStrings` and `MessageCount` untouched.
        return true;
    case SafeFile::ReadResult::Ok:
        m_file = FileState::Read;
        loadText(file.bytes);
        return true;
    case SafeFile::ReadResult::NotRegular:
    case SafeFile::ReadResult::TooLarge:
    case SafeFile::ReadResult::Failed:
        break;
    }
    m_error = QStringLiteral("Не удалось прочитать файл сообщений %1: %2").arg(m_path, file.reason(SafeFile::Language::Russian));
    m_file = FileState::Unreadable;
    qCWarning(lcLog).noquote() << m_error;
    return false;
}

QString MessageCatalogue::problem() const
{
    if (MessageCount > 0)
        return {};
    switch (m_file) {
    case FileState::NotTried:
    case FileState::Read:
        break;
    case FileState::Missing:
        return QStringLiteral("Файл сообщений терминала не найден: %1.").arg(m_path);
    case FileState::Unreadable:
        return m_error + QLatin1Char('.');
    }
    // NotTried gives an empty string; Read with zero messages says the file holds none.
    return m_file == FileState::Read ? QStringLiteral("В файле сообщений %1 нет ни одного сообщения.").arg(m_path) : QString();
}

void MessageCatalogue::loadText(const QByteArray &bytes)
{
    const QList<MessageHeader::Message> messages = MessageHeader::messages(bytes);
    MessageStrings.clear();
    MessageStrings.reserve(messages.size());
    for (const MessageHeader::Message &m : messages) {
        // The index is the list position. A line with an empty name still takes a slot as a
        // default entry, keeping later numbers aligned: A, "", B give 0, a blank entry, then 2.
        const qint32 index = static_cast<qint32>(MessageStrings.size());
        MessageStrings.append(
            m.name.isEmpty() ? MessageEntry {} : MessageEntry { index, m.name, m.comment.isEmpty() ? m.name : m.comment });
    }
    MessageCount = static_cast<qint32>(MessageStrings.size());
}
