// A batch against the simulated bench in virtual time: the journal's lines,
// word for word, and what each terminal holds afterwards.
#include "BatchBench.h"
#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"
#include "config/ConfigBackups.h"
#include "config/ConfigProfile.h"
#include "config/PortPoller.h"
#include "config/ProvisionBatch.h"
#include "config/ProvisionJournal.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Port = QStringLiteral("/dev/ttyUSB0");
const QDateTime Start(QDate(2026, 3, 12), QTime(10, 0), Qt::UTC);

// The bench on the line, the batch and its journal in a scratch folder.
struct BatchRig
{
    explicit BatchRig(const QString &list)
    {
        Port::Settings s = port.settings();
        s.name = Port;
        port.setSettings(s);
        connectLink(link, port);
        BatchBench::setUp(sim, list);
        journal.open(dir.filePath(QStringLiteral("journal.csv")));
        // A minute a terminal: the journal's times are known.
        batch.now = [this] { return Start.addSecs(60 * ++records); };
    }

    QString backupFolder() const { return dir.filePath(QStringLiteral("backups")); }
    // The journal's lines as the file holds them.
    QStringList lines() const
    {
        QFile f(journal.path());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    }
    // The line the journal must hold for terminal i of the bench.
    QString expectedLine(int i, const QString &result) const
    {
        const QString imei = SimBench::imei(i);
        const QList<BackupEntry> backups = ConfigBackups::list(backupFolder(), imei);
        const QString backup = backups.size() == 1 ? QDir(backupFolder()).relativeFilePath(backups.first().path) : QString();
        const QString serial = SimBench::serialNumber(i).insert(3, QLatin1Char(' ')).insert(1, QLatin1Char(' '));
        return QString::fromUtf8(ProvisionJournal::csvLine({ Start.addSecs(60 * (i + 1)).toString(Qt::ISODate), Port, imei,
                                     serial, QStringLiteral("TAV-FW 3.4.17 (12.03.2026)"), result, backup }))
            .chopped(2);
    }

    QTemporaryDir dir;
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    SimTerminal sim;
    ScriptedSim host { pump, port, sim };
    ConfigProfile profile = ConfigProfile::fromJson(BatchBench::profile(), ProfileKeys::Settings);
    PortPoller poller { link };
    ProvisionJournal journal;
    ProvisionBatch batch { link, poller, profile, backupFolder(), journal };
    int records = 0;
};
} // namespace

class tst_ProvisionBatch : public QObject
{
    Q_OBJECT
private slots:
    void benchOfTerminals_data();
    void benchOfTerminals();
    void stopWhileWritingSaysWhatWasWritten();
    void stopWhileWaitingEndsBetweenTerminals();
    void journalThatCannotBeWrittenEndsTheBatch();
};

void tst_ProvisionBatch::benchOfTerminals_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QList<QStringList>>("keysNotHeld");
    QTest::addColumn<int>("failed");

    QTest::newRow("five: already set, not kept, unplugged mid-write, fresh twice")
        << BatchBench::FiveTerminals << BatchBench::results() << BatchBench::keysNotHeld() << 2;
    QTest::newRow("refuses a write, then a fresh one")
        << QStringLiteral("refuse:APN,fresh")
        << QStringList { QStringLiteral("failed: the terminal refused writing APN; written 2 of 5: OwnerPhone, IPPort"),
               QStringLiteral("written") }
        << QList<QStringList> { { QStringLiteral("APN"), QStringLiteral("Speed"), QStringLiteral("TimerProp") }, {} } << 1;
    QTest::newRow("an event flag not kept is named with its member")
        << QStringLiteral("forget:TimerProp") << QStringList { QStringLiteral("not kept: TimerProp.sms") }
        << QList<QStringList> { { QStringLiteral("TimerProp") } } << 1;
}

void tst_ProvisionBatch::benchOfTerminals()
{
    QFETCH(QString, list);
    QFETCH(QStringList, results);
    QFETCH(QList<QStringList>, keysNotHeld);
    QFETCH(int, failed);

    BatchRig rig(list);
    rig.batch.count = static_cast<int>(results.size());
    QCOMPARE(rig.batch.run(), ProvisionBatch::End::Done);

    QStringList expected { ProvisionRecord::columns().join(QLatin1Char(',')) };
    for (int i = 0; i < results.size(); ++i)
        expected << rig.expectedLine(i, results.at(i));
    expected << QString(); // the last line ends with CR LF too
    QCOMPARE(rig.lines(), expected);
    for (int i = 0; i < results.size(); ++i)
        QCOMPARE(BatchBench::differingKeys(rig.sim.bench().parameters(i, rig.sim)), keysNotHeld.at(i));
    QCOMPARE(rig.batch.counts().failed, failed);
    QCOMPARE(rig.batch.counts().total(), results.size());
}

void tst_ProvisionBatch::stopWhileWritingSaysWhatWasWritten()
{
    BatchRig rig(QStringLiteral("fresh,fresh"));
    bool stop = false;
    rig.batch.stopRequested = [&] { return stop; };
    // The stop is asked once the first value is written; it takes effect
    // after the request in flight, the second value.
    rig.batch.onProgress = [&](TerminalProvisioning::Stage stage, int done, int) {
        stop = stop || (stage == TerminalProvisioning::Stage::Writing && done == 1);
    };
    QCOMPARE(rig.batch.run(), ProvisionBatch::End::Stopped);
    const QString result = QStringLiteral("failed: stopped by the user while writing; written 2 of 5: OwnerPhone, IPPort");
    QCOMPARE(rig.lines().mid(1), (QStringList { rig.expectedLine(0, result), QString() }));
    QCOMPARE(BatchBench::differingKeys(rig.sim.bench().parameters(0, rig.sim)),
        (QStringList { QStringLiteral("APN"), QStringLiteral("Speed"), QStringLiteral("TimerProp") }));
    // The second terminal was never looked for.
    QCOMPARE(rig.sim.bench().current(), 0);
}

void tst_ProvisionBatch::stopWhileWaitingEndsBetweenTerminals()
{
    BatchRig rig(QStringLiteral("set"));
    int waits = 0;
    bool stop = false;
    rig.batch.stopRequested = [&] { return stop; };
    // Past the bench's only terminal nobody answers; the user stops after a minute.
    rig.batch.onWaitingForTerminal = [&] {
        if (++waits == 2)
            rig.pump.schedule(60000, [&] { stop = true; });
    };
    QCOMPARE(rig.batch.run(), ProvisionBatch::End::Stopped);
    QCOMPARE(waits, 2);
    QCOMPARE(rig.lines().mid(1), (QStringList { rig.expectedLine(0, QStringLiteral("already set")), QString() }));
    QCOMPARE(rig.batch.counts().alreadySet, 1);
}

void tst_ProvisionBatch::journalThatCannotBeWrittenEndsTheBatch()
{
    BatchRig rig(QStringLiteral("fresh,fresh"));
    ProvisionJournal closed; // never opened
    ProvisionBatch batch(rig.link, rig.poller, rig.profile, rig.backupFolder(), closed);
    QCOMPARE(batch.run(), ProvisionBatch::End::JournalFailed);
    QCOMPARE(batch.journalError(), QStringLiteral("the journal is not open"));
    // The first terminal was done all the same; the batch went no further.
    QCOMPARE(BatchBench::differingKeys(rig.sim.bench().parameters(0, rig.sim)), QStringList());
    QCOMPARE(rig.sim.bench().current(), 0);
}

QTEST_GUILESS_MAIN(tst_ProvisionBatch)
#include "tst_provisionbatch.moc"
