// provision as a bench user runs it: the taviron-cli executable against
// taviron-sim playing three terminals one after the other on its
// pseudo-terminal, in real time.
#include "BatchBench.h"
#include "CliProcess.h"
#include "CliScratch.h"
#include "SimProcess.h"

#include "config/ProvisionJournal.h"
#include "sim/SimBench.h"

#include <QtTest>

class tst_CliProvisionPty : public QObject
{
    Q_OBJECT
private slots:
    void threeTerminalsOneAfterTheOther();
};

void tst_CliProvisionPty::threeTerminalsOneAfterTheOther()
{
    CliScratch scratch;
    QVERIFY(scratch.isValid());
    const QString profile = scratch.file(BatchBench::profileText(), QStringLiteral("profile.json"));
    SimProcess sim;
    const QString baud = QStringLiteral("115200");
    // Three terminals come one after the other on the simulator's bench: fresh, already set, and
    // one described by "forget:Speed", all compared against the same profile file.
    QVERIFY(sim.start({ "--baud", baud, "--bench", "fresh,set,forget:Speed", "--bench-profile", profile, "--bench-gap", "200" }));
    // TAVIRON_CLI gives the path of the built executable; it uses the scratch area's settings
    // file.
    CliProcess cli(QStringLiteral(TAVIRON_CLI), scratch.settings());
    cli.setPort(sim.ptyPath(), baud);
    const QString journal = scratch.filePath(QStringLiteral("batch.csv"));
    const CliRun run
        = cli.run({ "provision", profile, "--journal", journal, "--backup", scratch.filePath("backups"), "--count", "3" });
    // Exit status 1 matches the in-process test, where some terminals in the batch fail.
    QCOMPARE(run.status, 1);
    // The first three expected results, in the same order as the bench terminals.
    const QStringList results = BatchBench::results().mid(0, 3);
    QStringList expected;
    for (int i = 0; i < 3; ++i)
        expected << SimBench::imei(i) + QLatin1Char(' ') + SimBench::serialNumber(i).insert(3, ' ').insert(1, ' ')
                + QStringLiteral(": ") + results.at(i);
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    const ProvisionJournal::Contents read = ProvisionJournal::read(journal);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.records.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Over the real port, the journal records the pseudo-terminal's path rather than "sim".
        QCOMPARE(read.records.at(i).port, sim.ptyPath());
        QCOMPARE(read.records.at(i).resultText(), results.at(i));
    }
    // Stops the simulator and checks that it ended properly.
    QVERIFY(sim.stop());
}

QTEST_GUILESS_MAIN(tst_CliProvisionPty)
#include "tst_cliprovisionpty.moc"
