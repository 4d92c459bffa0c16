#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class OrderedJson;

// One stored backup, as a listing shows it.
struct BackupEntry
{
    QDateTime taken; // UTC, from the file's name
    QString imei;
    QString serialNumber;
    QString firmwareVersion;
    QString path;
};

// How storing a backup ended.
struct BackupResult
{
    enum Outcome { Stored, Unchanged, Failed };
    Outcome outcome = Failed;
    QString path; // Stored: the new file; Unchanged: the newest backup, which holds the same
    QString error; // Failed: why
    QStringList warnings; // backups that could not be read or removed on the way
};

// Backups of terminals' configurations, as the console's read prints them:
// FOLDER/<IMEI>/<UTC date-time>.json, e.g.
// backups/861230045678903/20260312T101530.123Z.json (no colons, so the name is
// valid on Windows too; the milliseconds, and a "-2", "-3" after them when
// needed, keep two backups of one second apart). A configuration equal to
// the newest backup of its terminal is not stored again, and only the
// newest Kept of each terminal stay, by the dates of their names; the one
// just stored always stays.
//
// The IMEI names the folder as it is when it is 1 to 64 Latin letters and
// digits and not a name Windows keeps for a device (CON, NUL, COM1...). An
// empty one goes to "no-imei", any other to "imei_" and the hexadecimal of
// a hash of its UTF-8 bytes; neither can clash with an IMEI of the first
// kind. The listing shows the IMEI from the file all the same. A terminal's
// folder must be a folder of its own inside FOLDER: one that is a symbolic
// link takes no backup and is not listed.
namespace ConfigBackups {

constexpr int Kept = 50;

// "backups" in the desktop program's data folder (QStandardPaths::
// AppDataLocation of "taviron"), also when the console tool asks.
QString defaultFolder();

QString folderName(const QString &imei);
QString fileName(const QDateTime &utc);

// Stores the configuration (its IMEI key names the terminal). Each file is
// written whole or not at all: a full disk leaves no half file.
BackupResult store(const QString &folder, const OrderedJson &config, const QDateTime &utc = QDateTime::currentDateTimeUtc());

// The backups in the folder, newest first; with an IMEI, only that terminal's.
// A backup that cannot be read or holds no configuration is left out, with a
// line in warnings.
QList<BackupEntry> list(const QString &folder, const QString &imei = {}, QStringList *warnings = nullptr);

} // namespace ConfigBackups
