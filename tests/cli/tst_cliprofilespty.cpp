// diff, write --verify and --backup as a user runs them: the taviron-cli
// executable against taviron-sim over its pseudo-terminal, the simulator
// started to acknowledge writes of Speed without keeping them.
#include "CliProcess.h"
#include "CliScratch.h"
#include "ReadingRequests.h"
#include "SimProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// The simulator and the tool must use the same speed.
const QString Baud = QStringLiteral("115200");
} // namespace

class tst_CliProfilesPty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void valueNotKeptFoundByVerifyAndDiff();
    void backupThenWriteAndCompareEqual();

private:
    CliRun cli(const QStringList &args) { return m_cli.run(args); }

    SimProcess m_sim;
    CliScratch m_scratch;
    // Built from m_scratch.settings(), so m_scratch must stay declared before m_cli.
    CliProcess m_cli { QStringLiteral(TAVIRON_CLI), m_scratch.settings() };
};

void tst_CliProfilesPty::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    QVERIFY(m_sim.start({ "--baud", Baud, "--forget", "Speed" }));
    // The pseudo-terminal's path is known only once the simulator runs.
    m_cli.setPort(m_sim.ptyPath(), Baud);
}

void tst_CliProfilesPty::cleanupTestCase()
{
    QVERIFY(m_sim.stop());
}

// Both tests share one simulator, so the APN "x" written here is what the next test finds backed
// up; they must run in this order.
void tst_CliProfilesPty::valueNotKeptFoundByVerifyAndDiff()
{
    const QString profile = m_scratch.file(R"({"Speed": 90, "APN": "x"})", "speed.json");
    const CliRun write = cli({ "write", profile, "--verify" });
    QCOMPARE(write.status, 1);
    QVERIFY2(
        write.err.contains("taviron-cli: the terminal did not keep Speed: written 90, read back 110\n"), qPrintable(write.err));
    // APN was kept, so verify does not name it.
    QVERIFY2(!write.err.contains("APN"), qPrintable(write.err));
    // Two writes, then the whole reading back.
    QCOMPARE(write.sent.size(), 2 + readingRequests());
    QCOMPARE(write.sentCodes().mid(0, 2), QList<quint8>({ 0x88, 0x98 }));

    const CliRun diff = cli({ "diff", profile });
    // Speed was acknowledged but kept at 110, so diff reports it with status 3.
    QCOMPARE(diff.status, 3);
    QCOMPARE(diff.out, QStringLiteral("{\n  \"Speed\": {\"terminal\":110,\"file\":90}\n}\n"));
    QVERIFY2(diff.err.isEmpty(), qPrintable(diff.err));
    QCOMPARE(diff.sent.size(), readingRequests());
    const QList<quint8> codes = diff.sentCodes();
    QVERIFY(std::all_of(codes.begin(), codes.end(), [](quint8 code) { return code < 0x80; }));
}

void tst_CliProfilesPty::backupThenWriteAndCompareEqual()
{
    const QString dir = m_scratch.filePath("backups");
    const QString profile = m_scratch.file(R"({"APN": "internet.mts.ru", "Speed": 110})", "apn.json");
    const CliRun write = cli({ "write", profile, "--backup", dir, "--verify" });
    QCOMPARE(write.status, 0);
    QVERIFY2(write.err.startsWith("taviron-cli: backup " + dir + "/861230045678903/"), qPrintable(write.err));
    // A reading for the backup, two writes, then a reading for verify.
    QCOMPARE(write.sent.size(), readingRequests() + 2 + readingRequests());

    const CliRun listed = cli({ "backups", "--dir", dir });
    QCOMPARE(listed.status, 0);
    QVERIFY(listed.sent.isEmpty());
    // Only one backup exists in the folder, so the output parses as a single object.
    const QJsonObject entry = QJsonDocument::fromJson(listed.out.toUtf8()).object();
    QCOMPARE(entry["IMEI"].toString(), QStringLiteral("861230045678903"));
    // The backup holds what the terminal had before: the APN the first test wrote.
    QFile backup(entry["file"].toString());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(backup.readAll()).object()["APN"].toString(), QStringLiteral("x"));

    const CliRun diff = cli({ "diff", profile });
    QCOMPARE(diff.status, 0);
    QCOMPARE(diff.out, QStringLiteral("{}\n"));
    const CliRun fromBackup = cli({ "diff", backup.fileName() });
    QCOMPARE(fromBackup.status, 3);
    // The backup holds APN "x" while the terminal now holds the new APN. Speed is 110 on both
    // sides, so only APN differs.
    QCOMPARE(QJsonDocument::fromJson(fromBackup.out.toUtf8()).object().keys(), QStringList { "APN" });
}

QTEST_GUILESS_MAIN(tst_CliProfilesPty)
#include "tst_cliprofilespty.moc"
