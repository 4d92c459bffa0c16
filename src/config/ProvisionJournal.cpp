/*
 * Writes and reads the batch journal as CSV. open makes the folder and, for an empty file, writes
 * the header through writeSynced, the same path that append uses. Each line is therefore written,
 * flushed and, on Unix, fsynced before the call returns, and any failure is kept for errorString.
 * read goes the other way: it refuses files over the size cap, splits the whole text with parseCsv
 * and demands the header as the first row. It then turns each further row into a record through
 * ProvisionRecord::fromFields and names the rows that do not parse.
 */
#include "ProvisionJournal.h"

#include "ConfigBackups.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {
// read refuses any journal larger than this before parsing it; 16 * 1024 * 1024 bytes is 16 MiB.
constexpr qint64 MaxJournalBytes = 16 * 1024 * 1024;

// A field is quoted only when it holds a comma, a quote, CR or LF, and its quotes are then
// doubled; plain text comes back unchanged.
QString quoted(const QString &field)
{
    static const QString special = QStringLiteral(",\"\r\n");
    const bool needsQuotes = std::any_of(field.begin(), field.end(), [](QChar c) { return special.contains(c); });
    if (!needsQuotes)
        return field;
    QString q = field;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The records of RFC 4180 text: a quoted field may hold commas, quotes
// (doubled) and line breaks. Lines may end with CR LF or LF alone.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    bool any = false; // the row has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            // Inside quotes, two quotes in a row stand for one quote character and both are
            // consumed. A lone quote closes the quoted part, and anything else, line breaks
            // included, joins the field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                field += c;
            }
            continue;
        }
        // A quote outside quotes opens quoting even in the middle of a field. It marks the row as
        // begun, so a line holding only "" still yields a row with one empty field.
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF counts as one line end. A line with no quote, comma or character adds no row,
            // so blank lines are skipped.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (any || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Text that ends without a final line break still gives its last row.
    if (any || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}
} // namespace

QString ProvisionJournal::defaultFolder()
{
    // The parent of ConfigBackups::defaultFolder() plus "journals", so the journals folder sits
    // beside the backups folder.
    return QFileInfo(ConfigBackups::defaultFolder()).dir().filePath(QStringLiteral("journals"));
}

QString ProvisionJournal::defaultPath(const QDateTime &utc)
{
    // The time is converted to UTC first. Two batches started in the same second get the same
    // name, and open then appends to the file that is already there.
    return QDir(defaultFolder()).filePath(utc.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")) + QStringLiteral(".csv"));
}

QByteArray ProvisionJournal::csvLine(const QStringList &fields)
{
    QStringList q;
    for (const QString &f : fields)
        q << quoted(f);
    return (q.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

bool ProvisionJournal::open(const QString &path)
{
    const QFileInfo info(path);
    // A folder path is refused before mkpath or the file open can act on it.
    if (info.isDir()) {
        m_error = QStringLiteral("%1 is a folder").arg(path);
        return false;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
        return false;
    }
    m_file.setFileName(path);
    // Unbuffered: each line goes to the system as it is written.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, m_file.errorString());
        return false;
    }
    // Append mode keeps an existing file's lines. The header goes in only when the file is empty,
    // so reopening a journal does not repeat it.
    return m_file.size() > 0 || writeSynced(csvLine(ProvisionRecord::columns()));
}

bool ProvisionJournal::append(const ProvisionRecord &record)
{
    return writeSynced(csvLine(record.fields()));
}

bool ProvisionJournal::writeSynced(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        m_error = QStringLiteral("the journal is not open");
        return false;
    }
    // A short write or a failed flush returns here, so fsync is tried only after every byte has
    // been handed over.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
#ifdef Q_OS_UNIX
    // A crash or a power cut after this loses nothing already written.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        // EINVAL and ENOTSUP mean the file cannot be synced at all, and they are not counted as
        // failures; any other errno is.
        m_error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), qt_error_string(errno));
        return false;
    }
#endif
    return true;
}

ProvisionJournal::Contents ProvisionJournal::read(const QString &path)
{
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return contents;
    }
    // The size is checked before readAll, so a file over the cap is never loaded.
    if (file.size() > MaxJournalBytes) {
        contents.error = QStringLiteral("%1 is too large for a journal").arg(path);
        return contents;
    }
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(file.readAll()));
    // An empty file, or a first row that differs in any name or in the number of columns, is not a
    // journal, and no records are returned.
    if (rows.isEmpty() || rows.first() != ProvisionRecord::columns()) {
        contents.error = QStringLiteral("%1 is not a journal: its first line is not %2")
                             .arg(path, ProvisionRecord::columns().join(QLatin1Char(',')));
        return contents;
    }
    QStringList bad;
    // Row 0 is the header. A bad row is skipped and named as i + 1, so the first row after the
    // header is reported as 2.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (const std::optional<ProvisionRecord> r = ProvisionRecord::fromFields(rows.at(i)))
            contents.records << *r;
        else
            bad << QString::number(i + 1);
    }
    // Rows that did parse are still returned in records beside the error.
    if (!bad.isEmpty())
        contents.error = QStringLiteral("%1: records %2 are not a terminal's").arg(path, bad.join(QStringLiteral(", ")));
    return contents;
}
