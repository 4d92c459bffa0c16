#pragma once

#include "ProvisionRecord.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

// The journal of a batch: a CSV file (RFC 4180: fields with a comma, a
// quote or a line break in double quotes, quotes doubled, lines ended by
// CR LF) with a header line and one line per terminal. Each line reaches the
// disk (flushed and synced) when it is written, so a crash loses no
// terminal already done.
class ProvisionJournal
{
public:
    // "journals" in the desktop program's data folder, beside its backups.
    static QString defaultFolder();
    // FOLDER/<UTC date-time>.csv, e.g. journals/20261213T094501Z.csv.
    static QString defaultPath(const QDateTime &utc = QDateTime::currentDateTimeUtc());

    // Opens the file to add lines, making its folder; a new or empty file
    // gets the header first. False with errorString() when it cannot.
    bool open(const QString &path);
    // False with errorString() when the line did not reach the disk.
    bool append(const ProvisionRecord &record);
    QString path() const { return m_file.fileName(); }
    QString errorString() const { return m_error; }

    // One line of fields, quoted where RFC 4180 needs it, with its CR LF.
    static QByteArray csvLine(const QStringList &fields);

    struct Contents
    {
        QList<ProvisionRecord> records;
        QString error; // empty when the file is a journal
    };
    // A journal written earlier (the header line first); a line that is not
    // a terminal's is named in error and the rest read.
    static Contents read(const QString &path);

private:
    bool writeSynced(const QByteArray &bytes);

    QFile m_file;
    QString m_error;
};
