// Backups of configurations: one folder per terminal, a file per backup named
// by its UTC time, none for an unchanged configuration, the newest 50 kept
// and never the one just stored pruned, damaged files skipped with a word,
// no half file on a full disk, and a terminal's folder that must be its own.
#include "FileSizeLimit.h"
#include "config/ConfigBackups.h"
#include "config/OrderedJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A 15-digit IMEI; the "digits" row of folderNames shows that a folder takes its name unchanged.
const QString Imei = QStringLiteral("861230045678903");
// UTC and a non-zero millisecond part make the file names fixed and visible, e.g. 2026-03-12
// 10:15:30.123 UTC gives "20260312T101530.123Z.json" whatever the local zone.
const QDateTime Start(QDate(2026, 3, 12), QTime(10, 15, 30, 123), Qt::UTC);

// Only speed varies between calls, so different speeds make different configurations for the
// "unchanged" checks. The imei argument sends a backup to another terminal's folder, including the
// one for an empty IMEI.
OrderedJson config(int speed, const QString &imei = Imei)
{
    return OrderedJson()
        .add(QStringLiteral("FirmwareVersion"), QStringLiteral("TAV-FW 3.4.17"))
        .add(QStringLiteral("IMEI"), imei)
        .add(QStringLiteral("SerialNumber"), QStringLiteral("A 12 123456"))
        .add(QStringLiteral("Speed"), speed);
}

QStringList namesIn(const QString &dir)
{
    // Hidden files are included so that a leftover temporary file, whose name may start with a
    // dot, would still be seen.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}
} // namespace

class tst_ConfigBackups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void storedUnderImeiAndTime();
    void unchangedConfigurationNotStoredAgain();
    void twoInOneMillisecondStayApart();
    void newest50Kept();
    void newBackupKeptAmongNamesFromTheFuture();
    void terminalFolderThatIsALinkRefused();
    void noImeiAndImeiUnknownApart();
    void listedNewestFirst();
    void damagedFilesSkippedWithAWord();
    void folderNames_data();
    void folderNames();
    void fullDiskLeavesNoHalfFile();
    void defaultFolderIsTheWindows();

private:
    // A fresh folder for each test, made by init(), so backups from one test never count in
    // another.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
};

void tst_ConfigBackups::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_ConfigBackups::storedUnderImeiAndTime()
{
    const BackupResult r = ConfigBackups::store(folder(), config(110), Start);
    QCOMPARE(r.outcome, BackupResult::Stored);
    // The file sits in a folder named after the IMEI, named by the UTC time in the basic ISO form
    // with milliseconds and "Z".
    QCOMPARE(r.path, QDir(folder()).filePath(Imei + QStringLiteral("/20260312T101530.123Z.json")));
    QFile f(r.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the configuration's text followed by one newline.
    QCOMPARE(QString::fromUtf8(f.readAll()), config(110).toText() + QLatin1Char('\n'));
    // The temporary file it was written through is gone.
    QCOMPARE(namesIn(QFileInfo(r.path).path()), QStringList { QStringLiteral("20260312T101530.123Z.json") });
}

void tst_ConfigBackups::unchangedConfigurationNotStoredAgain()
{
    const BackupResult first = ConfigBackups::store(folder(), config(110), Start);
    // Storing the same configuration a minute later writes nothing and returns the path of the
    // existing backup. The sequence 110, 110, 90, 110 leaves three files.
    const BackupResult same = ConfigBackups::store(folder(), config(110), Start.addSecs(60));
    QCOMPARE(same.outcome, BackupResult::Unchanged);
    QCOMPARE(same.path, first.path);
    QCOMPARE(ConfigBackups::store(folder(), config(90), Start.addSecs(120)).outcome, BackupResult::Stored);
    // Only the newest counts: back to the first configuration is a change.
    QCOMPARE(ConfigBackups::store(folder(), config(110), Start.addSecs(180)).outcome, BackupResult::Stored);
    QCOMPARE(ConfigBackups::list(folder()).size(), 3);
}

void tst_ConfigBackups::twoInOneMillisecondStayApart()
{
    const BackupResult a = ConfigBackups::store(folder(), config(1), Start);
    // Three backups with the same timestamp: the first takes the plain name, and later ones add
    // "-2" and "-3" before ".json".
    const BackupResult b = ConfigBackups::store(folder(), config(2), Start);
    const BackupResult c = ConfigBackups::store(folder(), config(3), Start);
    QCOMPARE(QFileInfo(b.path).fileName(), QStringLiteral("20260312T101530.123Z-2.json"));
    QCOMPARE(QFileInfo(c.path).fileName(), QStringLiteral("20260312T101530.123Z-3.json"));
    const QList<BackupEntry> listed = ConfigBackups::list(folder());
    QCOMPARE(listed.size(), 3);
    // Within the same millisecond the listing still puts the last one stored first and the first
    // one stored last.
    QCOMPARE(listed.at(0).path, c.path);
    QCOMPARE(listed.at(2).path, a.path);
    // The newest of them decides what is unchanged.
    QCOMPARE(ConfigBackups::store(folder(), config(3), Start).outcome, BackupResult::Unchanged);
}

void tst_ConfigBackups::newest50Kept()
{
    QString oldest;
    QString second;
    // Kept + 1 backups, one second apart (i = 0..Kept), so the last store must prune exactly one
    // file, the one at Start, and report no warning for it.
    for (int i = 0; i <= ConfigBackups::Kept; ++i) {
        const BackupResult r = ConfigBackups::store(folder(), config(i), Start.addSecs(i));
        QCOMPARE(r.outcome, BackupResult::Stored);
        QVERIFY(r.warnings.isEmpty());
        if (i == 0)
            oldest = r.path;
        if (i == 1)
            second = r.path;
    }
    const QList<BackupEntry> listed = ConfigBackups::list(folder());
    QCOMPARE(listed.size(), ConfigBackups::Kept);
    QVERIFY(!QFile::exists(oldest));
    // After pruning, the backup at Start + 1 s is the oldest left and the one at Start + Kept
    // seconds is the newest.
    QCOMPARE(listed.last().path, second);
    QCOMPARE(listed.first().taken, Start.addSecs(ConfigBackups::Kept));
    QCOMPARE(namesIn(QDir(folder()).filePath(Imei)).size(), ConfigBackups::Kept);
}

void tst_ConfigBackups::newBackupKeptAmongNamesFromTheFuture()
{
    // A clock once set years ahead left a full set of backups.
    const QDateTime future = Start.addYears(10);
    QString oldestFuture;
    for (int i = 0; i < ConfigBackups::Kept; ++i) {
        // A full set of Kept backups dated ten years ahead. A backup stored now is then the oldest
        // by name and by time, so pruning by that order alone would delete the file just written.
        const BackupResult r = ConfigBackups::store(folder(), config(i), future.addSecs(i));
        QCOMPARE(r.outcome, BackupResult::Stored);
        if (i == 0)
            oldestFuture = r.path;
    }
    const BackupResult now = ConfigBackups::store(folder(), config(500), Start);
    QCOMPARE(now.outcome, BackupResult::Stored);
    QVERIFY2(QFile::exists(now.path), "the backup reported stored was pruned");
    QVERIFY(!QFile::exists(oldestFuture));
    const QList<BackupEntry> listed = ConfigBackups::list(folder());
    QCOMPARE(listed.size(), ConfigBackups::Kept);
    // The oldest future backup goes in its place, and the new backup lists last, as the oldest by
    // time.
    QCOMPARE(listed.last().path, now.path);
}

void tst_ConfigBackups::terminalFolderThatIsALinkRefused()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // The terminal's folder is made a symbolic link to another folder before anything is stored
    // there.
    QVERIFY(QFile::link(elsewhere.path(), QDir(folder()).filePath(Imei)));
    const BackupResult r = ConfigBackups::store(folder(), config(110), Start);
    QCOMPARE(r.outcome, BackupResult::Failed);
    QVERIFY2(r.error.contains(QStringLiteral("is a symbolic link, not a folder of its own")), qPrintable(r.error));
    // The refused store left nothing in the link's target.
    QCOMPARE(namesIn(elsewhere.path()), QStringList());

    // A backup put there by other means is not listed either, with a word.
    QVERIFY(writeFile(QDir(elsewhere.path()).filePath(QStringLiteral("20260312T101530.123Z.json")), config(1).toText().toUtf8()));
    // An empty IMEI lists every terminal and a given IMEI lists one; in both cases the link is
    // skipped with one warning that names it.
    for (const QString &imei : { QString(), Imei }) {
        QStringList warnings;
        QVERIFY(ConfigBackups::list(folder(), imei, &warnings).isEmpty());
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(Imei + QStringLiteral(" is a symbolic link")), qPrintable(warnings.first()));
    }
}

void tst_ConfigBackups::noImeiAndImeiUnknownApart()
{
    const BackupResult none = ConfigBackups::store(folder(), config(1, QString()), Start);
    const BackupResult unknown = ConfigBackups::store(folder(), config(2, QStringLiteral("unknown")), Start);
    QCOMPARE(none.outcome, BackupResult::Stored);
    QCOMPARE(unknown.outcome, BackupResult::Stored);
    // An empty IMEI and the text "unknown" get separate folders ("no-imei" and "unknown" in
    // folderNames), so they never count as the same terminal.
    QVERIFY(QFileInfo(none.path).path() != QFileInfo(unknown.path).path());
    // Each terminal's own: the same configuration again is unchanged for each.
    QCOMPARE(ConfigBackups::store(folder(), config(1, QString()), Start.addSecs(1)).outcome, BackupResult::Unchanged);
    // The filter takes the IMEI as the file holds it, "unknown", and does not mix in the
    // empty-IMEI backup.
    const QList<BackupEntry> listed = ConfigBackups::list(folder(), QStringLiteral("unknown"));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().path, unknown.path);
}

void tst_ConfigBackups::listedNewestFirst()
{
    const QString other = QStringLiteral("352099001761481");
    ConfigBackups::store(folder(), config(1), Start);
    // The other terminal's backup is stored between two of the first terminal's, so the merged
    // list must sort by time across folders and not group by folder.
    ConfigBackups::store(folder(), config(2, other), Start.addSecs(1));
    ConfigBackups::store(folder(), config(3), Start.addSecs(2));

    const QList<BackupEntry> all = ConfigBackups::list(folder());
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).taken, Start.addSecs(2));
    QCOMPARE(all.at(1).imei, other);
    QCOMPARE(all.at(2).taken, Start);
    QCOMPARE(all.at(0).imei, Imei);
    // The serial number and firmware version are read back from the file's content.
    QCOMPARE(all.at(0).serialNumber, QStringLiteral("A 12 123456"));
    QCOMPARE(all.at(0).firmwareVersion, QStringLiteral("TAV-FW 3.4.17"));
    QCOMPARE(all.at(0).taken.timeSpec(), Qt::UTC);

    const QList<BackupEntry> one = ConfigBackups::list(folder(), other);
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.at(0).path, all.at(1).path);
    // An IMEI with no backups, or a root folder that does not exist, gives an empty list and no
    // failure.
    QVERIFY(ConfigBackups::list(folder(), QStringLiteral("000")).isEmpty());
    QVERIFY(ConfigBackups::list(m_dir->filePath(QStringLiteral("none"))).isEmpty());
}

void tst_ConfigBackups::damagedFilesSkippedWithAWord()
{
    const BackupResult good = ConfigBackups::store(folder(), config(110), Start);
    const QDir dir(QFileInfo(good.path).path());
    // Newer than the good one, but damaged: cut short, and not a configuration.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("20260312T101531.000Z.json")), "{\"IMEI\": \"86"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("20260312T101532.000Z.json")), "[1, 2]"));
    // Not named as a backup: not ours, left alone without a word.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.json")), "{"));
    // Month 13, day 99 is not a valid time, so this name is not taken for a backup and is passed
    // over silently like notes.json.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("20261399T000000.000Z.json")), "{"));

    QStringList warnings;
    const QList<BackupEntry> listed = ConfigBackups::list(folder(), {}, &warnings);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).path, good.path);
    // Only the two validly named damaged files warn, newest first. The parse error gives a
    // position after the file name; the array gets "not a configuration".
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(
        warnings.at(0).contains(QStringLiteral("20260312T101532.000Z.json: not a configuration")), qPrintable(warnings.at(0)));
    QVERIFY2(warnings.at(1).contains(QStringLiteral("20260312T101531.000Z.json:1:")), qPrintable(warnings.at(1)));

    // The newest readable backup decides; the damaged ones are said.
    const BackupResult again = ConfigBackups::store(folder(), config(110), Start.addSecs(60));
    QCOMPARE(again.outcome, BackupResult::Unchanged);
    QCOMPARE(again.path, good.path);
    QCOMPARE(again.warnings.size(), 2);
}

void tst_ConfigBackups::folderNames_data()
{
    QTest::addColumn<QString>("imei");
    // For IMEIs that cannot serve as a folder name as they are (slash, "..", blank, colon, Windows
    // device names, Cyrillic, 65 characters), the name is derived instead. "no-imei" is derived
    // too, so it cannot share the empty IMEI's folder.
    QTest::addColumn<QString>("folder"); // empty: "imei_" and 40 hexadecimal digits
    QTest::newRow("digits") << Imei << Imei;
    QTest::newRow("letters and digits") << "SIM800x1"
                                        << "SIM800x1";
    QTest::newRow("empty") << ""
                           << "no-imei";
    QTest::newRow("the word unknown") << "unknown"
                                      << "unknown";
    QTest::newRow("the name of no IMEI") << "no-imei"
                                         << "";
    QTest::newRow("slash") << "86/1230045678903"
                           << "";
    QTest::newRow("parent") << ".."
                            << "";
    QTest::newRow("blank") << " "
                           << "";
    QTest::newRow("colon") << "C:"
                           << "";
    QTest::newRow("Windows device") << "con"
                                    << "";
    QTest::newRow("Windows port") << "COM3"
                                  << "";
    QTest::newRow("Cyrillic") << "ИМЕЙ"
                              << "";
    QTest::newRow("very long") << QString(65, QLatin1Char('1')) << "";
}

void tst_ConfigBackups::folderNames()
{
    QFETCH(QString, imei);
    QFETCH(QString, folder);
    const QString name = ConfigBackups::folderName(imei);
    if (folder.isEmpty())
        QVERIFY2(QRegularExpression(QStringLiteral("^imei_[0-9a-f]{40}$")).match(name).hasMatch(), qPrintable(name));
    else
        QCOMPARE(name, folder);
    // Stored there, and found by the IMEI as the file holds it.
    const BackupResult r = ConfigBackups::store(this->folder(), config(110, imei), Start);
    QCOMPARE(r.outcome, BackupResult::Stored);
    QCOMPARE(QFileInfo(r.path).dir().dirName(), name);
    QCOMPARE(QFileInfo(r.path).dir().absolutePath(), QDir(this->folder()).filePath(name));
    // Listing by the raw IMEI finds the backup even when the folder name was derived from it.
    const QList<BackupEntry> listed = ConfigBackups::list(this->folder(), imei);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).imei, imei);
    // A one-character change to the IMEI must change the folder name, including a derived one.
    QVERIFY(ConfigBackups::folderName(imei + QLatin1Char('1')) != name);
}

void tst_ConfigBackups::fullDiskLeavesNoHalfFile()
{
    // The folder already exists, so the failure below comes from writing and not from creating the
    // folder.
    QVERIFY(QDir().mkpath(QDir(folder()).filePath(Imei)));
    BackupResult r;
    {
        // The limit lasts only while full is in scope; the block ends it before the second store.
        FileSizeLimit full(8);
        QVERIFY(full.isActive());
        r = ConfigBackups::store(folder(), config(110), Start);
    }
    QCOMPARE(r.outcome, BackupResult::Failed);
    QVERIFY2(r.error.startsWith(QStringLiteral("cannot write ")), qPrintable(r.error));
    QVERIFY(r.path.isEmpty());
    // A failed write leaves neither a partial backup nor its temporary file, and returns no path.
    QCOMPARE(namesIn(QDir(folder()).filePath(Imei)), QStringList());
    // With room again, it is stored whole.
    QCOMPARE(ConfigBackups::store(folder(), config(110), Start).outcome, BackupResult::Stored);
}

void tst_ConfigBackups::defaultFolderIsTheWindows()
{
    // Test mode points QStandardPaths at test locations, so the user's real data folders are never
    // used.
    QStandardPaths::setTestModeEnabled(true);
    const QString own = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("taviron-cli"));
    const QString fromConsole = ConfigBackups::defaultFolder();
    // Asking for the folder must not change the application name. The console and window names
    // must then both lead to one folder.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("taviron-cli"));
    QCoreApplication::setApplicationName(QStringLiteral("taviron"));
    const QString fromWindow = ConfigBackups::defaultFolder();
    // Restores the test's own name for the tests that follow.
    QCoreApplication::setApplicationName(own);
    QCOMPARE(fromConsole, fromWindow);
    QCOMPARE(QDir(fromWindow).dirName(), QStringLiteral("backups"));
#ifndef Q_OS_WIN
    // Beside the other programs' data, in the desktop program's folder.
    QCOMPARE(fromWindow,
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("taviron/backups")));
#endif
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_ConfigBackups)
#include "tst_configbackups.moc"
