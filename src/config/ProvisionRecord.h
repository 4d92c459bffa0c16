#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One terminal of a batch as its journal line has it.
struct ProvisionRecord
{
    enum class Result { Written, AlreadySet, NotKept, Failed };

    QDateTime time; // when the terminal was done; the journal has it in UTC to the second
    QString port;
    QString imei;
    QString serialNumber; // as the page shows it ("A 12 123456")
    QString firmwareVersion;
    Result result = Result::Failed;
    QString detail; // NotKept: the keys; Failed: the reason
    QString backup; // the backup within the backups folder (<IMEI>/<UTC date-time>.json); empty when none was kept

    // "written", "already set", "not kept: Speed, APN", "failed: <reason>".
    QString resultText() const;

    // The journal's columns, in its order.
    static const QStringList &columns();
    QStringList fields() const;
    // A journal line's fields back into a record; nothing for a line that is
    // not one (a wrong count of fields, a result of no known kind, a bad time).
    static std::optional<ProvisionRecord> fromFields(const QStringList &fields);
};
