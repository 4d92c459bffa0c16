/*
 * Implements ResultOutput by sorting the path once, in the constructor, into stdout, a prepared
 * replacement file, or a stream written in place. write then takes the route that matches.
 */
#include "ResultOutput.h"

#include "CliError.h"
#include "settings/SafeFile.h"

#include <QFileInfo>
#include <QTextStream>

ResultOutput::ResultOutput(const QString &fileName, QTextStream &out, std::function<bool()> stopped)
    : m_fileName(fileName)
    , m_out(out)
    , m_stopped(std::move(stopped))
{
    // An empty name means stdout; write tests the same field to choose that route.
    if (fileName.isEmpty())
        return;
    switch (SafeFile::kind(fileName)) {
    case SafeFile::Kind::Missing:
    case SafeFile::Kind::Regular:
        m_replacement.emplace(fileName);
        if (!m_replacement->open())
            throw CliError::usage(QStringLiteral("cannot write %1: %2").arg(fileName, m_replacement->errorString()));
        break;
    case SafeFile::Kind::Folder:
        throw CliError::usage(QStringLiteral("cannot write %1: it is a folder").arg(fileName));
    case SafeFile::Kind::Stream:
        // Opened only when the result is there: a FIFO waits for its reader.
        if (!QFileInfo(fileName).isWritable())
            throw CliError::usage(QStringLiteral("cannot write %1: permission denied").arg(fileName));
        break;
    }
}

void ResultOutput::write(const QString &text)
{
    if (m_fileName.isEmpty()) {
        m_out << text << Qt::endl;
        return;
    }
    // The newline is added here because both file routes write raw UTF-8 bytes, while stdout uses
    // Qt::endl.
    const QByteArray data = (text + QLatin1Char('\n')).toUtf8();
    QString reason;
    if (m_replacement) {
        // write and commit are chained with &&, so a failed write never reaches commit.
        if (m_replacement->write(data) && m_replacement->commit())
            return;
        throw CliError::device(
            QStringLiteral("cannot write %1: %2; the file was left as it was").arg(m_fileName, m_replacement->errorString()));
    }
    // Checked before writeInPlace, whose open of a FIFO can wait for a reader.
    if (m_stopped())
        throw CliError::device(QStringLiteral("cannot write %1: stopped before it was opened").arg(m_fileName));
    if (!SafeFile::writeInPlace(m_fileName, data, &reason))
        throw CliError::device(QStringLiteral("cannot write %1: %2").arg(m_fileName, reason));
}
