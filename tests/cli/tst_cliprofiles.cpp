// diff, write --backup, write --verify and backups against the simulated
// terminal: a written profile compares equal, what differs is named with
// both values, a backup is taken before anything is written and found again,
// and a value the terminal silently did not keep fails the write.
#include "CliBench.h"
#include "CliScratch.h"
#include "ReadingRequests.h"

#include "config/ConfigBackups.h"
#include "config/OrderedJson.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

namespace {
// The IMEI the simulated terminal reports; backups are filed under a folder of this name.
const QString Imei = QStringLiteral("861230045678903");

QJsonObject parse(const QString &text)
{
    // Invalid JSON or a non-object gives an empty object, which then fails comparisons.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QStringList lines(const QString &text)
{
    // Dropping empty parts removes the piece after a trailing newline, so "a\nb\n" gives two
    // lines.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The requests of a whole reading, and nothing else.
bool onlyAReading(const QStringList &requests)
{
    // Each request text starts with two hex digits; "98 02 5a 00" gives 0x98, which is at least
    // 0x80, so it is not counted as reading. The count must also equal one full reading.
    return requests.size() == readingRequests()
        && std::all_of(requests.begin(), requests.end(), [](const QString &r) { return r.left(2).toInt(nullptr, 16) < 0x80; });
}
} // namespace

class tst_CliProfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void writtenProfileComparesEqual();
    void diffNamesWhatDiffers_data();
    void diffNamesWhatDiffers();
    void badProfileNamesEveryProblem_data();
    void badProfileNamesEveryProblem();
    void backupFirstThenFoundByBackups();
    void noBackupNoWrite_data();
    void noBackupNoWrite();
    void verifyNamesWhatWasNotKept_data();
    void verifyNamesWhatWasNotKept();
    void backupsInTheWindowsFolder();

private:
    QStringList args(const QStringList &command) const { return m_scratch->args(command); }
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliProfiles::initTestCase()
{
    // The default folder of the backups lies in the test's own place.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_CliProfiles::init()
{
    // A fresh scratch folder for every row.
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("profile.json"));
}

// A profile changed in forms the terminal normalises is written, then compared again. diff must
// find no difference and send nothing but a reading.
void tst_CliProfiles::writtenProfileComparesEqual()
{
    CliBench b;
    QCOMPARE(b.run(args({ "read" })), 0);
    QJsonObject profile = parse(b.out);
    profile["Speed"] = 90;
    profile["APN"] = QStringLiteral("интернет");
    profile["PerimeterLongitude"] = -37.1234; // shown as -37.123, kept as its float
    profile["VoltageMAX"] = 13.8;
    profile["Timer"] = "01/1/00/00"; // read back as 01/01/00/00
    profile["IPAddr"] = "010.0.0.254"; // read back as 10.0.0.254
    profile["SerialNumber"] = "B 34 567890";
    profile["AlarmProp"] = QJsonObject { { "sms", false }, { "gprs", false }, { "sms_owner", true } };
    QJsonObject inputs = profile["DSensor"].toObject();
    inputs["DS1"] = false;
    inputs["DS1Name"] = QStringLiteral("Дверь"); // kept on the PC, not in the terminal
    profile["DSensor"] = inputs;
    const QString file = m_scratch->file(QJsonDocument(profile).toJson());
    QCOMPARE(b.run(args({ "write", file })), 0);

    // Status 0 with an empty object means no key differs.
    QCOMPARE(b.run(args({ "diff", file })), 0);
    QCOMPARE(b.out, QStringLiteral("{}\n"));
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    QVERIFY2(onlyAReading(b.requests()), qPrintable(b.requests().join('|')));
}

void tst_CliProfiles::diffNamesWhatDiffers_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    // Status 3 marks differences. Keys left out of the file are not compared, and the APN equal to
    // the terminal's is not listed, so only Speed appears.
    QTest::newRow("a changed key") << QByteArray(R"({"Speed": 90, "APN": "internet.mts.ru"})") << 3
                                   << "{\n  \"Speed\": {\"terminal\":110,\"file\":90}\n}\n";
    QTest::newRow("partial and equal") << QByteArray(R"({"Speed": 110, "AlarmProp": {"sms": true}})") << 0 << "{}\n";
    QTest::newRow("an event member") << QByteArray(R"({"AlarmProp": {"sms": false, "gprs": true}})") << 3
                                     << "{\n  \"AlarmProp\": {\"terminal\":{\"sms\":true},\"file\":{\"sms\":false}}\n}\n";
    // These two rows require the value the terminal keeps to compare equal, and a nearby value to
    // differ; the terminal's side is shown as 55.7522.
    QTest::newRow("a float as the terminal keeps it") << QByteArray(R"({"PerimeterLatitude": 55.75220108})") << 0 << "{}\n";
    QTest::newRow("another float") << QByteArray(R"({"PerimeterLatitude": 55.7523})") << 3
                                   << "{\n  \"PerimeterLatitude\": {\"terminal\":55.7522,\"file\":55.7523}\n}\n";
    QTest::newRow("volts as millivolts") << QByteArray(R"({"VoltageMIN": 10.5002, "VoltageMAX": 30.0001})") << 0 << "{}\n";
    QTest::newRow("identity ignored") << QByteArray(R"({"IMEI": "0", "SerialNumber": "B 00 000000", "FirmwareVersion": "x",
        "SIMCCID": "1", "ADCFactor": 1})")
                                      << 0 << "{}\n";
    QTest::newRow("input names ignored") << QByteArray(R"({"DSensor": {"DS1": true, "DS1Name": "Дверь"}})") << 0 << "{}\n";
}

void tst_CliProfiles::diffNamesWhatDiffers()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, status);
    QFETCH(QString, out);
    CliBench b;
    QCOMPARE(b.run(args({ "diff", m_scratch->file(profile) })), status);
    QCOMPARE(b.out, out);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    QVERIFY2(onlyAReading(b.requests()), qPrintable(b.requests().join('|')));
}

void tst_CliProfiles::badProfileNamesEveryProblem_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QStringList>("problems");
    // One profile with four faults. They are listed in the page's order, not the JSON's: APN is
    // reported before Speed, and the unknown key comes last.
    const QByteArray several = R"({"Speed": 65536, "Sped": 1, "APN": 5, "Timer": "1/2/3"})";
    const QStringList named { "APN: expected a text, found 5", "Timer: «Таймер", "Speed: «Скорость (км/ч)»",
        "Sped: unknown key" };
    QTest::newRow("diff") << "diff" << several << named;
    QTest::newRow("write") << "write" << several << named;
    QTest::newRow("write, an event without all its flags")
        << "write" << QByteArray(R"({"SpeedProp": {"sms": true}})")
        << QStringList { "SpeedProp.gprs: missing", "SpeedProp.sms_owner: missing" };
    // A JSON array is refused with a single line.
    QTest::newRow("diff, not an object") << "diff" << QByteArray("[1]") << QStringList { "expected a JSON object" };
}

void tst_CliProfiles::badProfileNamesEveryProblem()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, profile);
    QFETCH(QStringList, problems);
    CliBench b;
    const QString file = m_scratch->file(profile);
    // 2 means the profile is refused before the terminal is touched: no port opened and nothing
    // written.
    QCOMPARE(b.run(args({ command, file })), 2);
    QVERIFY(b.out.isEmpty());
    QVERIFY(!b.portOpened);
    QVERIFY(b.written.isEmpty());
    // One line each, in the page's order, each naming the file.
    const QStringList said = lines(b.err);
    // Exactly one stderr line per expected problem, compared in order.
    QCOMPARE(said.size(), problems.size());
    for (int i = 0; i < problems.size(); ++i) {
        QVERIFY2(said.at(i).contains(file + QStringLiteral(": ")), qPrintable(said.at(i)));
        QVERIFY2(said.at(i).contains(problems.at(i)), qPrintable(b.err));
    }
}

void tst_CliProfiles::backupFirstThenFoundByBackups()
{
    CliBench b;
    const QString dir = m_scratch->filePath(QStringLiteral("backups"));
    QCOMPARE(b.run(args({ "read" })), 0);
    const QString factory = b.out;

    const QString profile = m_scratch->file(R"({"Speed": 90})");
    QCOMPARE(b.run(args({ "write", profile, "--backup", dir })), 0);
    // The whole reading comes first, then the write.
    QCOMPARE(b.requests().size(), readingRequests() + 1);
    QVERIFY(onlyAReading(b.requests().mid(0, readingRequests())));
    QCOMPARE(b.requests().last(), QStringLiteral("98 02 5a 00"));
    // The message names the backup path under the folder and the IMEI.
    QVERIFY2(b.err.startsWith(QStringLiteral("taviron-cli: backup %1/%2/").arg(dir, Imei)), qPrintable(b.err));

    QCOMPARE(b.run(args({ "backups", "--dir", dir })), 0);
    // Listing backups reads only the folder; the port is not opened.
    QVERIFY(!b.portOpened);
    QCOMPARE(lines(b.out).size(), 1);
    const QJsonObject first = parse(lines(b.out).at(0));
    QCOMPARE(first["IMEI"].toString(), Imei);
    QCOMPARE(first["SerialNumber"].toString(), QStringLiteral("A 12 123456"));
    QCOMPARE(first["FirmwareVersion"].toString(), QStringLiteral("TAV-FW 3.4.17 (12.03.2026)"));
    // The date must parse as ISO with milliseconds.
    QVERIFY(QDateTime::fromString(first["date"].toString(), Qt::ISODateWithMs).isValid());
    QFile stored(first["file"].toString());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // What read prints: the file can be written back or compared with.
    QCOMPARE(QString::fromUtf8(stored.readAll()), factory);

    // The terminal now holds another configuration: a second backup. The
    // same configuration read again: none.
    QCOMPARE(b.run(args({ "write", profile, "--backup", dir })), 0);
    QCOMPARE(b.run(args({ "write", profile, "--backup", dir })), 0);
    // The second write, with the same terminal state, only points back to the existing backup.
    QVERIFY2(b.err.startsWith(QStringLiteral("taviron-cli: backup unchanged since %1/%2/").arg(dir, Imei)), qPrintable(b.err));
    QCOMPARE(b.run(args({ "backups", "--dir", dir, Imei })), 0);
    // Listed newest first: the second backup, then the first, unchanged.
    QCOMPARE(lines(b.out).size(), 2);
    const QJsonObject newest = parse(lines(b.out).at(0));
    QCOMPARE(parse(lines(b.out).at(1)), first);
    QFile second(newest["file"].toString());
    QVERIFY(second.open(QIODevice::ReadOnly));
    // The second backup holds what the first write left in the terminal.
    QCOMPARE(parse(QString::fromUtf8(second.readAll()))["Speed"].toInt(), 90);
    // An IMEI with no backups lists nothing and still exits 0.
    QCOMPARE(b.run(args({ "backups", "--dir", dir, "352099001761481" })), 0);
    QVERIFY(b.out.isEmpty());
}

void tst_CliProfiles::noBackupNoWrite_data()
{
    // The message below shows request 19 as the reading of Speed; with it unanswered, the write
    // stops before any backup.
    QTest::addColumn<int>("silent"); // a code the terminal does not answer; -1: none
    QTest::addColumn<bool>("folderIsFile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("reading unanswered") << 0x19 << false << 1
                                        << "did not answer the reading of Speed (request 19); stopped there; no backup, "
                                           "nothing was written";
    // A file where the folder should be is refused with 2, before the port is opened.
    QTest::newRow("folder is a file") << -1 << true << 2 << "--backup: cannot make the folder";
}

void tst_CliProfiles::noBackupNoWrite()
{
    QFETCH(int, silent);
    QFETCH(bool, folderIsFile);
    QFETCH(int, status);
    QFETCH(QString, message);
    CliBench b;
    if (silent >= 0)
        b.sim.faults().silentCodes.insert(quint8(silent));
    // The scratch file named taken is passed as the backup folder.
    const QString dir = folderIsFile ? m_scratch->file("x", QStringLiteral("taken")) : m_scratch->filePath("backups");
    const SimParameters before = b.sim.parameters();
    QCOMPARE(b.run(args({ "write", m_scratch->file(R"({"Speed": 90})"), "--backup", dir })), status);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    // Reads at most; no write request went out, and nothing was stored.
    for (const QString &r : b.requests())
        QVERIFY2(r.left(2).toInt(nullptr, 16) < 0x80, qPrintable(r));
    // Parameter 25 is the one the verify rows tie to Speed; it must keep its value.
    QCOMPARE(b.sim.parameters().value(25), before.value(25));
    QVERIFY(ConfigBackups::list(m_scratch->filePath("backups")).isEmpty());
    // The port opens only when the folder was usable, so the folder is checked first.
    QCOMPARE(b.portOpened, !folderIsFile);
}

void tst_CliProfiles::verifyNamesWhatWasNotKept_data()
{
    // The simulator acknowledges writes to these parameters without keeping them.
    QTest::addColumn<QList<int>>("forgotten"); // parameter numbers
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QStringList>("said");
    const QByteArray speedAndApn = R"({"Speed": 90, "APN": "x"})";
    QTest::newRow("all kept") << QList<int> {} << speedAndApn << QStringList {};
    QTest::newRow("a value not kept") << QList<int> { 25 } << speedAndApn
                                      << QStringList { "taviron-cli: the terminal did not keep Speed: written 90, read back 110",
                                             "taviron-cli: verify: 1 of the values written not kept (Speed)" };
    QTest::newRow("event flags not kept")
        << QList<int> { 32 } << QByteArray(R"({"AlarmProp": {"sms": false, "gprs": true, "sms_owner": false}})")
        << QStringList { "taviron-cli: the terminal did not keep AlarmProp.sms: written false, read back true",
               "taviron-cli: the terminal did not keep AlarmProp.sms_owner: written false, read back true",
               "taviron-cli: verify: 2 of the values written not kept (AlarmProp.sms, AlarmProp.sms_owner)" };
    // The write takes the serial number, and so does its check.
    QTest::newRow("serial number not kept")
        << QList<int> { 38 } << QByteArray(R"({"SerialNumber": "B 34 567890", "Speed": 90})")
        << QStringList {
               "taviron-cli: the terminal did not keep SerialNumber: written \"B 34 567890\", read back \"A 12 123456\"",
               "taviron-cli: verify: 1 of the values written not kept (SerialNumber)"
           };
}

void tst_CliProfiles::verifyNamesWhatWasNotKept()
{
    QFETCH(QList<int>, forgotten);
    QFETCH(QByteArray, profile);
    QFETCH(QStringList, said);
    CliBench b;
    for (const int number : forgotten)
        b.sim.faults().forgottenParameters.insert(quint8(number));
    // Any line expected on stderr means exit 1.
    QCOMPARE(b.run(args({ "write", m_scratch->file(profile), "--verify" })), said.isEmpty() ? 0 : 1);
    QCOMPARE(lines(b.err), said);
    QVERIFY(b.out.isEmpty());
    // The write, then the whole reading back.
    const QStringList requests = b.requests();
    // The requests end with one full reading back, and at least one write comes before it.
    QVERIFY2(onlyAReading(requests.mid(requests.size() - readingRequests())), qPrintable(requests.join('|')));
    QVERIFY(requests.size() > readingRequests());
    // One count per forgotten parameter: AlarmProp, parameter 32, counts once though two of its
    // flags are named.
    QCOMPARE(b.sim.stats().forgotten, forgotten.size());
}

void tst_CliProfiles::backupsInTheWindowsFolder()
{
    // Used when no --dir is given; the test mode set in initTestCase keeps it in a test location.
    QDir folder(ConfigBackups::defaultFolder());
    // Clears what earlier runs stored there.
    QVERIFY(folder.removeRecursively());
    const OrderedJson config = OrderedJson()
                                   .add(QStringLiteral("IMEI"), Imei)
                                   .add(QStringLiteral("SerialNumber"), QStringLiteral("A 12 123456"))
                                   .add(QStringLiteral("FirmwareVersion"), QStringLiteral("TAV-FW 3.4.17"));
    const QDateTime taken(QDate(2026, 3, 12), QTime(10, 15, 30, 123), Qt::UTC);
    const BackupResult stored = ConfigBackups::store(folder.path(), config, taken);
    QCOMPARE(stored.outcome, BackupResult::Stored);
    // A file named like another backup, in the same IMEI folder, but holding only "{", so it
    // cannot parse.
    const QString damaged = QFileInfo(stored.path).dir().filePath(QStringLiteral("20270101T000000.000Z.json"));
    QVERIFY(!m_scratch->file("{", QStringLiteral("damaged")).isEmpty());
    QVERIFY(QFile::copy(m_scratch->filePath("damaged"), damaged));

    CliBench b;
    QCOMPARE(b.run(args({ "backups" })), 0);
    QCOMPARE(b.out,
        QStringLiteral("{\"date\":\"2026-03-12T10:15:30.123Z\",\"IMEI\":\"%1\",\"SerialNumber\":\"A 12 123456\","
                       "\"FirmwareVersion\":\"TAV-FW 3.4.17\",\"file\":\"%2\"}\n")
            .arg(Imei, stored.path));
    // The damaged file is skipped with its path and line; the listing still exits 0 with the valid
    // entry.
    QVERIFY2(b.err.startsWith(QStringLiteral("taviron-cli: skipped %1:1:").arg(damaged)), qPrintable(b.err));

    // Two IMEIs are refused with 2.
    QCOMPARE(b.run(args({ "backups", Imei, "352099001761481" })), 2);
    QVERIFY2(b.err.contains("expected at most one IMEI"), qPrintable(b.err));
    QVERIFY(folder.removeRecursively());
}

QTEST_GUILESS_MAIN(tst_CliProfiles)
#include "tst_cliprofiles.moc"
