// provision against the simulated bench in virtual time: a line per
// terminal, the journal the batch keeps, the exit status, and bad input
// refused before anything is sent.
#include "BatchBench.h"
#include "CliBench.h"
#include "CliScratch.h"

#include "config/ConfigBackups.h"
#include "config/ProvisionJournal.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {
// Builds the spaced serial number the tool prints and journals. The space goes in at index 3 first
// so the later insert at index 1 does not shift it: "A12100001" becomes "A12 100001", then "A 12
// 100001".
QString serial(int i)
{
    return SimBench::serialNumber(i).insert(3, QLatin1Char(' ')).insert(1, QLatin1Char(' '));
}
} // namespace

class tst_CliProvision : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fiveTerminalsLineByLine();
    void everyTerminalDoneExitsZeroIntoTheDataFolder();
    void stopBetweenTerminalsBeforeTheCount();
    void badInputSendsNothing_data();
    void badInputSendsNothing();

private:
    // Builds the full argument list through the scratch area that init() makes fresh for each
    // test.
    QStringList args(const QStringList &command) const { return m_scratch->args(command); }
    // Recreated in init() before every test function, so files written by one test never reach the
    // next.
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliProvision::initTestCase()
{
    // The data folder (journals, backups) lies in the test's own place.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_CliProvision::init()
{
    // Files made with file() are named profile.json by default, which is why the "not JSON" row
    // expects an error that starts with "profile.json:".
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("profile.json"));
}

void tst_CliProvision::fiveTerminalsLineByLine()
{
    CliBench b;
    BatchBench::setUp(b.sim);
    const QString journal = m_scratch->filePath("batch.csv");
    const QString backups = m_scratch->filePath("backups");
    // Gives an explicit journal file and backup folder, so nothing goes to the default data
    // folder.
    const int status = b.run(args(
        { "provision", m_scratch->file(BatchBench::profileText()), "--journal", journal, "--backup", backups, "--count", "5" }));
    // The run ends with 1 when some terminals failed, as the summary below reports; the next test
    // shows 0 when none did.
    QCOMPARE(status, 1);
    QStringList expected;
    for (int i = 0; i < 5; ++i)
        expected << SimBench::imei(i) + QLatin1Char(' ') + serial(i) + QStringLiteral(": ") + BatchBench::results().at(i);
    // SkipEmptyParts drops the empty piece after the final newline, so exactly five lines are
    // compared.
    QCOMPARE(b.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    QVERIFY2(
        b.err.endsWith(QStringLiteral("taviron-cli: 5 terminals: 2 written, 1 already set, 2 failed; journal %1\n").arg(journal)),
        qPrintable(b.err));

    const ProvisionJournal::Contents read = ProvisionJournal::read(journal);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.records.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const ProvisionRecord &r = read.records.at(i);
        QCOMPARE(r.port, QStringLiteral("sim"));
        QCOMPARE(r.imei, SimBench::imei(i));
        QCOMPARE(r.serialNumber, serial(i));
        QCOMPARE(r.resultText(), BatchBench::results().at(i));
        // The journal stores the backup relative to the backup folder; joined with that folder, it
        // must equal the first backup listed for the terminal's IMEI.
        QCOMPARE(QDir(backups).filePath(r.backup), ConfigBackups::list(backups, r.imei).first().path);
        // After the run, each terminal differs from the profile only in the keys the bench says
        // that terminal does not hold.
        QCOMPARE(BatchBench::differingKeys(b.sim.bench().parameters(i, b.sim)), BatchBench::keysNotHeld().at(i));
    }
}

void tst_CliProvision::everyTerminalDoneExitsZeroIntoTheDataFolder()
{
    // Empties the test-mode data folder, so exactly one journal is found below; removeRecursively
    // also returns true when the folder does not exist.
    QVERIFY(QDir(ProvisionJournal::defaultFolder()).removeRecursively());
    CliBench b;
    // The first terminal already holds the profile and the second is fresh, so nothing fails and
    // the exit status is 0.
    BatchBench::setUp(b.sim, QStringLiteral("set,fresh"));
    // Without --journal or --backup, both the journal and the backups go to their default folders.
    QCOMPARE(b.run(args({ "provision", m_scratch->file(BatchBench::profileText()), "--count", "2" })), 0);
    QCOMPARE(b.out,
        SimBench::imei(0) + QLatin1Char(' ') + serial(0) + QStringLiteral(": already set\n") + SimBench::imei(1)
            + QLatin1Char(' ') + serial(1) + QStringLiteral(": written\n"));
    const QStringList journals = QDir(ProvisionJournal::defaultFolder()).entryList({ QStringLiteral("*.csv") });
    QCOMPARE(journals.size(), 1);
    QCOMPARE(ProvisionJournal::read(QDir(ProvisionJournal::defaultFolder()).filePath(journals.first())).records.size(), 2);
    // The terminal that was written leaves one backup in the default backup folder.
    QCOMPARE(ConfigBackups::list(ConfigBackups::defaultFolder(), SimBench::imei(1)).size(), 1);
}

void tst_CliProvision::stopBetweenTerminalsBeforeTheCount()
{
    CliBench b;
    BatchBench::setUp(b.sim, QStringLiteral("fresh,fresh"));
    // Ctrl+C once the first terminal has gone.
    b.stopSignal = [&b] { return b.sim.bench().current() < 0 ? SIGINT : 0; };
    const QString journal = m_scratch->filePath("batch.csv");
    // 130 is 128 plus SIGINT's number 2; the run stops short of the requested two terminals.
    QCOMPARE(b.run(args({ "provision", m_scratch->file(BatchBench::profileText()), "--journal", journal, "--count", "2" })), 130);
    QCOMPARE(b.out, SimBench::imei(0) + QLatin1Char(' ') + serial(0) + QStringLiteral(": written\n"));
    // The terminal finished before the signal still has its record in the journal.
    QCOMPARE(ProvisionJournal::read(journal).records.size(), 1);
}

void tst_CliProvision::badInputSendsNothing_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    QTest::newRow("not JSON") << QByteArray("{") << QStringList() << QStringLiteral("profile.json:");
    // A string where a number is expected; the error names the key.
    QTest::newRow("a bad value") << QByteArray(R"({"Speed": "fast"})") << QStringList() << QStringLiteral("Speed");
    // A profile that sets only the identity fields leaves nothing to write, and that counts as bad
    // input.
    QTest::newRow("identity only") << QByteArray(R"({"IMEI": "861230045670016", "SerialNumber": "A 12 100001"})") << QStringList()
                                   << QStringLiteral("holds no value to write");
    QTest::newRow("count zero") << BatchBench::profileText() << QStringList { "--count", "0" }
                                << QStringLiteral("provision: --count: '0' is not a whole number above 0");
    // "." is the working directory, so the journal path names a folder.
    QTest::newRow("journal on a folder") << BatchBench::profileText() << QStringList { "--journal", "." }
                                         << QStringLiteral("--journal: . is a folder");
}

void tst_CliProvision::badInputSendsNothing()
{
    QFETCH(QByteArray, profile);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    CliBench b;
    BatchBench::setUp(b.sim);
    // Bad input ends with status 2.
    QCOMPARE(b.run(args(QStringList { "provision", m_scratch->file(profile) } + options)), 2);
    QVERIFY2(b.err.contains(error), qPrintable(b.err));
    // The input is refused before the port is opened, so no frame can be written.
    QVERIFY(!b.portOpened);
    QVERIFY(b.written.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CliProvision)
#include "tst_cliprovision.moc"
