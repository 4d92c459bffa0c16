// --port auto as a user runs it: the taviron-cli executable finds the
// terminal among taviron-sim's pseudo-terminals, one a terminal, one silent
// and one that answers noise, and a second simulator for two terminals.
#include "CliProcess.h"
#include "CliScratch.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QtTest>

namespace {
// Every candidate is named with this rate; the expected messages and the probe's "baud" field read
// 9600 back.
const QString Baud = QStringLiteral("9600");

// Starts taviron-sim on ptys of these roles; the role of each path.
bool startSim(QProcess &sim, const QString &roles, QMap<QString, QString> &paths)
{
    // The simulator takes the roles as one comma-separated argument and prints one line per pty,
    // which the loop below collects.
    sim.start(QStringLiteral(TAVIRON_SIM), { "--ptys", roles });
    if (!sim.waitForStarted(5000))
        return false;
    // One pty per role, so "silent,noise,terminal" means three lines to wait for.
    const qsizetype count = roles.split(QLatin1Char(',')).size();
    QElapsedTimer t;
    t.start();
    // This polls in 100 ms steps until every pty has a path or 5 s have passed, so a simulator
    // that prints less cannot hang the test.
    while (paths.size() < count && t.elapsed() < 5000) {
        if (!sim.canReadLine()) {
            sim.waitForReadyRead(100);
            continue;
        }
        // Each line is "path<TAB>role". The key is the role followed by how many paths are already
        // recorded, so "silent,noise,terminal" gives silent0, noise1 and terminal2. Lines of any
        // other shape are skipped.
        const QStringList line = QString::fromLocal8Bit(sim.readLine()).trimmed().split(QLatin1Char('\t'));
        if (line.size() == 2)
            paths.insert(line[1] + QString::number(paths.size()), line[0]);
    }
    // This is false when fewer lines than roles arrived within the 5 s.
    return paths.size() == count;
}
} // namespace

// Two simulators run for the whole test case, so every row probes the same ptys. Each row starts
// its own taviron-cli process.
class tst_CliAuto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsTheTerminal_data();
    void findsTheTerminal();
    void probeListsWhatAnswered();

private:
    // An unknown key gives an empty path, because QMap::value returns a default-constructed
    // QString.
    QString pty(const QString &key) const { return m_paths.value(key); }

    QProcess m_sim;
    QProcess m_secondSim;
    QMap<QString, QString> m_paths; // "silent0", "noise1", "terminal2", "terminal3"
    // This holds the settings file that every row's taviron-cli is pointed at.
    CliScratch m_scratch;
};

void tst_CliAuto::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    QVERIFY(startSim(m_sim, QStringLiteral("silent,noise,terminal"), m_paths));
    QMap<QString, QString> second;
    // The second simulator's only pty is keyed "terminal0" in its own map. It is stored as
    // "terminal3" so it cannot clash with the first simulator's keys, and the "two terminals" row
    // can name it.
    QVERIFY(startSim(m_secondSim, QStringLiteral("terminal"), second));
    m_paths.insert(QStringLiteral("terminal3"), second.first());
}

void tst_CliAuto::cleanupTestCase()
{
    // Each simulator gets up to 5 s to exit after being asked to terminate.
    for (QProcess *sim : { &m_sim, &m_secondSim }) {
        sim->terminate();
        sim->waitForFinished(5000);
    }
}

void tst_CliAuto::findsTheTerminal_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("errLines");

    // Candidates are keys into m_paths, not paths. They are turned into paths in findsTheTerminal,
    // and so are the keys inside the expected stderr lines.
    QTest::newRow("terminal among silent and noise")
        << QStringList { "silent0", "noise1", "terminal2" } << 0
        << QStringList { "taviron-cli: found the terminal: terminal2 9600: terminal, hardware TAV-GL 2.1 rev.B, IMEI "
                         "861230045678903" };
    QTest::newRow("terminal unplugged") << QStringList { "silent0", "noise1" } << 1
                                        << QStringList { "taviron-cli: no terminal answered; tried:", "  silent0 9600: silent",
                                               "  noise1 9600: noise" };
    // The silent pty between the two terminals shows that every candidate tried is listed in the
    // order given, not only those that answered.
    QTest::newRow("two terminals") << QStringList { "terminal2", "silent0", "terminal3" } << 1
                                   << QStringList { "taviron-cli: 2 terminals answered; name one with --port:",
                                          "  terminal2 9600: terminal, hardware TAV-GL 2.1 rev.B, IMEI 861230045678903",
                                          "  silent0 9600: silent",
                                          "  terminal3 9600: terminal, hardware TAV-GL 2.1 rev.B, IMEI 861230045678903" };
}

void tst_CliAuto::findsTheTerminal()
{
    QFETCH(QStringList, candidates);
    QFETCH(int, status);
    QFETCH(QStringList, errLines);

    QStringList named;
    for (const QString &key : std::as_const(candidates))
        named << pty(key);
    CliProcess cli(QStringLiteral(TAVIRON_CLI), m_scratch.settings());
    // This forms "auto:" followed by the candidate paths joined by commas, in the row's order.
    cli.setPort(QStringLiteral("auto:") + named.join(QLatin1Char(',')), Baud);
    const CliRun run = cli.run({ QStringLiteral("read") });
    // The expected stderr is the row's lines, each ending in a newline. Each key followed by a
    // space becomes its path, so "  silent0 9600: silent" becomes "  <path of silent0> 9600:
    // silent".
    QString expected = errLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it)
        expected.replace(it.key() + QLatin1Char(' '), it.value() + QLatin1Char(' '));
    QCOMPARE(run.err, expected);
    QCOMPARE(run.status, status);
    // Only a run that found exactly one terminal goes on to read it and print its configuration as
    // JSON.
    if (status == 0) {
        const QJsonObject values = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(values.value(QStringLiteral("IMEI")).toString(), QStringLiteral("861230045678903"));
    }
}

void tst_CliAuto::probeListsWhatAnswered()
{
    CliProcess cli(QStringLiteral(TAVIRON_CLI), m_scratch.settings());
    cli.setPort(QStringLiteral("auto:%1,%2,%3").arg(pty("silent0"), pty("noise1"), pty("terminal2")), Baud);
    const CliRun run = cli.run({ QStringLiteral("ports"), QStringLiteral("--probe") });
    QCOMPARE(run.status, 0);
    // The probe prints one JSON object per candidate, in the order they were named.
    const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    const QStringList answers { "silent", "noise", "terminal" };
    for (int i = 0; i < 3; ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        QCOMPARE(line.value(QStringLiteral("answer")).toString(), answers[i]);
        QCOMPARE(line.value(QStringLiteral("baud")).toInt(), 9600);
    }
    // Only the line of the pty that answered as a terminal carries the port and the IMEI checked
    // here.
    const QJsonObject terminal = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    QCOMPARE(terminal.value(QStringLiteral("port")).toString(), pty("terminal2"));
    QCOMPARE(terminal.value(QStringLiteral("imei")).toString(), QStringLiteral("861230045678903"));
    // The probe only reads: the hardware version of each port, then the IMEI.
    QCOMPARE(run.sent, (QStringList { "01", "01", "01", "29" }));
}

QTEST_GUILESS_MAIN(tst_CliAuto)
#include "tst_cliauto.moc"
