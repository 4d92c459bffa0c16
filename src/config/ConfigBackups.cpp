#include "ConfigBackups.h"

#include "ConfigProfile.h"
#include "JsonFile.h"
#include "OrderedJson.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace ConfigBackups {

namespace {

const QString Imei = QStringLiteral("IMEI");
// Not a name an IMEI gets: those are Latin letters and digits only, or
// "imei_" and a hash.
const QString NoImeiFolder = QStringLiteral("no-imei");

struct StoredFile
{
    QDateTime taken;
    int index; // 1, or the n of "-n" for a later one of the same millisecond
    QString path;
};

bool newerFirst(const StoredFile &a, const StoredFile &b)
{
    if (a.taken != b.taken)
        return a.taken > b.taken;
    if (a.index != b.index)
        return a.index > b.index;
    return a.path < b.path;
}

// The backups in one terminal's folder, by their names; other files are not
// ours and are left alone.
QList<StoredFile> filesIn(const QString &dir)
{
    static const QRegularExpression name(QStringLiteral(R"(^(\d{8})T(\d{6}\.\d{3})Z(?:-([1-9][0-9]{0,5}))?\.json$)"));
    QList<StoredFile> files;
    const QDir d(dir);
    for (const QString &entry : d.entryList({ QStringLiteral("*.json") }, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const QDate date = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
        const QTime time = QTime::fromString(m.captured(2), QStringLiteral("HHmmss.zzz"));
        if (!date.isValid() || !time.isValid())
            continue;
        files.append({ QDateTime(date, time, Qt::UTC), m.captured(3).isEmpty() ? 1 : m.captured(3).toInt(), d.filePath(entry) });
    }
    std::sort(files.begin(), files.end(), newerFirst);
    return files;
}

// A backup's configuration; a file that cannot be read or holds none is told
// in warnings.
std::optional<QJsonObject> readBackup(const QString &path, QStringList &warnings)
{
    const JsonFile::Result file = JsonFile::read(path, ConfigProfile::MaxFileBytes);
    if (!file.ok()) {
        warnings << file.error;
        return std::nullopt;
    }
    if (!file.value.isObject() || !file.value.toObject().value(Imei).isString()) {
        warnings << QStringLiteral("%1: not a configuration (no IMEI text)").arg(path);
        return std::nullopt;
    }
    return file.value.toObject();
}

// A terminal's backups live in a folder of their own inside the backup
// folder: a symbolic link there would carry them, and their pruning,
// somewhere else. Empty when path is such a folder or is not there yet.
QString notOwnFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return QStringLiteral("%1 is a symbolic link, not a folder of its own").arg(QDir::toNativeSeparators(path));
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(path));
    return {};
}

QString freeName(const QDir &dir, const QDateTime &utc)
{
    const QString first = fileName(utc);
    if (!QFile::exists(dir.filePath(first)))
        return dir.filePath(first);
    const QString stem = first.chopped(int(qstrlen(".json")));
    for (int n = 2;; ++n) {
        const QString path = dir.filePath(QStringLiteral("%1-%2.json").arg(stem).arg(n));
        if (!QFile::exists(path))
            return path;
    }
}

} // namespace

QString defaultFolder()
{
    // The console tool runs under a name of its own; the folder is the
    // window's, so both list the same backups.
    const QString own = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("taviron"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(own);
    return QDir(data).filePath(QStringLiteral("backups"));
}

QString folderName(const QString &imei)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z]{1,64}$"));
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"), QRegularExpression::CaseInsensitiveOption);
    if (imei.isEmpty())
        return NoImeiFolder;
    if (plain.match(imei).hasMatch() && !device.match(imei).hasMatch())
        return imei;
    return QStringLiteral("imei_")
        + QString::fromLatin1(QCryptographicHash::hash(imei.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString fileName(const QDateTime &utc)
{
    return utc.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'")) + QStringLiteral(".json");
}

BackupResult store(const QString &folder, const OrderedJson &config, const QDateTime &utc)
{
    BackupResult r;
    const QJsonObject object = config.toObject();
    const QDir dir(QDir(folder).filePath(folderName(object.value(Imei).toString())));
    if (const QString problem = notOwnFolder(dir.path()); !problem.isEmpty()) {
        r.error = problem;
        return r;
    }
    const QList<StoredFile> before = filesIn(dir.path());
    for (const StoredFile &f : before) {
        // The newest that can be read decides.
        if (const auto held = readBackup(f.path, r.warnings)) {
            if (*held == object) {
                r.outcome = BackupResult::Unchanged;
                r.path = f.path;
                return r;
            }
            break;
        }
    }
    if (!QDir().mkpath(dir.path())) {
        r.error = QStringLiteral("cannot make the folder %1").arg(dir.path());
        return r;
    }
    // Looked at again: the folder may have been put in place meanwhile.
    if (const QString problem = notOwnFolder(dir.path()); !problem.isEmpty()) {
        r.error = problem;
        return r;
    }
    const QString path = freeName(dir, utc);
    QString reason;
    if (!JsonFile::write(path, config, &reason)) {
        r.error = QStringLiteral("cannot write %1: %2").arg(path, reason);
        return r;
    }
    r.outcome = BackupResult::Stored;
    r.path = path;
    // The new backup stays whatever the others' names say: a clock set wrong
    // once may have left names from the future, and those must not push
    // out the backup just reported stored.
    qsizetype kept = 1;
    for (const StoredFile &f : filesIn(dir.path())) {
        if (f.path == path || kept++ < Kept)
            continue;
        QFile old(f.path);
        if (!old.remove())
            r.warnings << QStringLiteral("cannot remove the old backup %1: %2").arg(old.fileName(), old.errorString());
    }
    return r;
}

QList<BackupEntry> list(const QString &folder, const QString &imei, QStringList *warnings)
{
    const QDir root(folder);
    QStringList dirs;
    if (!imei.isEmpty())
        dirs << root.filePath(folderName(imei));
    else
        for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            dirs << root.filePath(sub);
    QStringList skipped;
    QList<StoredFile> files;
    for (const QString &dir : std::as_const(dirs)) {
        if (const QString problem = notOwnFolder(dir); !problem.isEmpty())
            skipped << problem + QStringLiteral("; its backups are not listed");
        else
            files << filesIn(dir);
    }
    std::sort(files.begin(), files.end(), newerFirst);

    QList<BackupEntry> entries;
    for (const StoredFile &f : std::as_const(files)) {
        const auto config = readBackup(f.path, skipped);
        if (!config)
            continue;
        entries.append({ f.taken, config->value(Imei).toString(), config->value(QStringLiteral("SerialNumber")).toString(),
            config->value(QStringLiteral("FirmwareVersion")).toString(), f.path });
    }
    if (warnings)
        *warnings << skipped;
    return entries;
}

} // namespace ConfigBackups
