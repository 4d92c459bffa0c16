// The tool as a user runs it: the taviron-cli executable against taviron-sim
// over its pseudo-terminal, through the system's serial port. The link's
// debug output shows every frame the tool put on the line.
#include "CliProcess.h"
#include "CliScratch.h"
#include "HexImageText.h"
#include "ReadingRequests.h"
#include "config/ParamDecl.h"
#include "link/Commands.h"
#include "link/PortLock.h"
#include "settings/XmlStore.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {
const QString Baud = QStringLiteral("115200");

QString hexCode(quint8 code)
{
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0'));
}

QString writeCodeOf(const char *name)
{
    const ParamDecl *p = ParamDecls::byKey(QString::fromLatin1(name));
    return p ? hexCode(p->writeCode) : QString();
}
} // namespace

class tst_CliPty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readThenWriteItsOwnOutputRoundTrips();
    void saveKeepsTheValuesInTheSettingsFile();
    void badWriteFileSendsNothing();
    void inputsModeAndFuel();
    void logForOneSecond();
    void logStopsOnSignal_data();
    void logStopsOnSignal();
    void writeStopsBetweenRequestsOnSignal_data();
    void writeStopsBetweenRequestsOnSignal();
    void secondSignalEndsAtOnce();
    void signalEndsTheWaitForAFifosReader_data();
    void signalEndsTheWaitForAFifosReader();
    void selfTestWithScriptedAnswers();
    void flashReachesTheTerminal();

private:
    CliRun cli(const QStringList &args, const QByteArray &stdinText = {}) { return m_cli.run(args, stdinText); }

    QProcess m_sim;
    QString m_pty;
    CliScratch m_scratch;
    CliProcess m_cli { QStringLiteral(TAVIRON_CLI), m_scratch.settings() };
};

void tst_CliPty::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    m_sim.start(QStringLiteral(TAVIRON_SIM), { "--baud", Baud, "--log-rate", "20" });
    QVERIFY(m_sim.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    while (!m_sim.canReadLine() && t.elapsed() < 5000)
        m_sim.waitForReadyRead(100);
    m_pty = QString::fromLocal8Bit(m_sim.readLine()).trimmed();
    QVERIFY2(m_pty.startsWith("/dev/pts/"), qPrintable(m_pty));
    m_cli.setPort(m_pty, Baud);
}

void tst_CliPty::cleanupTestCase()
{
    m_sim.terminate();
    QVERIFY(m_sim.waitForFinished(5000));
    QCOMPARE(m_sim.exitCode(), 0);
}

void tst_CliPty::readThenWriteItsOwnOutputRoundTrips()
{
    const CliRun first = cli({ "read", "-o", m_scratch.filePath("base.json") });
    QCOMPARE(first.status, 0);
    QVERIFY2(first.err.isEmpty(), qPrintable(first.err));
    QCOMPARE(first.sent.size(), readingRequests());
    QFile base(m_scratch.filePath("base.json"));
    QVERIFY(base.open(QIODevice::ReadOnly));
    const QByteArray baseText = base.readAll();
    QJsonObject config = QJsonDocument::fromJson(baseText).object();
    QCOMPARE(config["SerialNumber"].toString(), QString("A 12 123456"));

    // The file read, written back unchanged, is taken as it is.
    const CliRun same = cli({ "write", base.fileName() });
    QCOMPARE(same.status, 0);
    QVERIFY2(same.err.isEmpty(), qPrintable(same.err));
    QVERIFY(same.sent.size() > 20);

    // Edited, written, and read again: the terminal holds the edits.
    config["APN"] = QStringLiteral("интернет");
    config["Speed"] = 90;
    config["VoltageMIN"] = 11.2;
    config["SerialNumber"] = QStringLiteral("B 07 654321");
    const CliRun write = cli({ "write", m_scratch.file(QJsonDocument(config).toJson(), "edited.json") });
    QCOMPARE(write.status, 0);
    QVERIFY2(write.err.isEmpty(), qPrintable(write.err));
    QCOMPARE(write.sent.size(), same.sent.size());
    const QString apnCode = writeCodeOf("APN");
    QVERIFY(!apnCode.isEmpty());
    // Windows-1251 on the wire.
    QVERIFY2(std::any_of(write.sent.begin(), write.sent.end(),
                 [&](const QString &s) { return s.startsWith(apnCode) && s.endsWith("e8 ed f2 e5 f0 ed e5 f2"); }),
        qPrintable(write.sent.join('|')));

    const CliRun again = cli({ "read" });
    QCOMPARE(again.status, 0);
    QCOMPARE(QJsonDocument::fromJson(again.out.toUtf8()).object(), config);

    // Back to the factory values for the other tests.
    QCOMPARE(cli({ "write", base.fileName() }).status, 0);
}

void tst_CliPty::saveKeepsTheValuesInTheSettingsFile()
{
    const CliRun r = cli({ "save" });
    QCOMPARE(r.status, 0);
    QCOMPARE(r.sent.size(), readingRequests());
    QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object()["IMEI"].toString(), QString("861230045678903"));
    XmlStore store(m_scratch.settings());
    store.open();
    QCOMPARE(store.readString("Params", "APN"), QString("internet.mts.ru"));
    QCOMPARE(store.readString("Params", "Speed"), QString("110"));
}

void tst_CliPty::badWriteFileSendsNothing()
{
    const CliRun range = cli({ "write", m_scratch.file(R"({"APN": "internet", "Speed": 70000})", "bad.json") });
    QCOMPARE(range.status, 2);
    QVERIFY2(range.err.contains("Speed: «Скорость (км/ч)»: значение «70000»"), qPrintable(range.err));
    QVERIFY(range.sent.isEmpty());
    QVERIFY(range.out.isEmpty());

    const CliRun syntax = cli({ "write", m_scratch.file("{\"APN\": \"internet\",\n  \"Speed\" 90}", "broken.json") });
    QCOMPARE(syntax.status, 2);
    QVERIFY2(syntax.err.contains("broken.json:2:"), qPrintable(syntax.err));
    QVERIFY(syntax.sent.isEmpty());
}

void tst_CliPty::inputsModeAndFuel()
{
    const CliRun inputs = cli({ "inputs" });
    QCOMPARE(inputs.status, 0);
    QCOMPARE(inputs.sent, QStringList { "2d" });
    QCOMPARE(inputs.out, QString("{\"DS1\":false,\"DS2\":true,\"DS3\":false,\"DS4\":false}\n"));

    const CliRun mode = cli({ "mode", "4" });
    QCOMPARE(mode.status, 0);
    QCOMPARE(mode.out, QString("4\n"));
    QCOMPARE(mode.sent, QStringList { "7f 01 04" });

    const CliRun level = cli({ "fuel", "level" });
    QCOMPARE(level.status, 0);
    const QJsonObject reading = QJsonDocument::fromJson(level.out.toUtf8()).object();
    QVERIFY2(reading.contains("litres") && reading["adc"].toInt() == 1850, qPrintable(level.out));

    // A table written, read back, cleared.
    const QByteArray points = R"([{"adc": 120, "litres": 0}, {"adc": 3000, "litres": 47.5}])";
    const CliRun write = cli({ "fuel", "write", m_scratch.file(points, "table.json") });
    QCOMPARE(write.status, 0);
    // Last point first; the first and the last frame of the table say so. Then
    // the table is read back to check it.
    QCOMPARE(write.sent, QStringList({ "93 06 8e 12 b8 0b 00 01", "93 06 00 00 78 00 02 00", "14 01 00", "14 01 01" }));
    const CliRun table = cli({ "fuel", "read" });
    QCOMPARE(table.status, 0);
    QCOMPARE(QJsonDocument::fromJson(table.out.toUtf8()), QJsonDocument::fromJson(points));
    const CliRun clear = cli({ "fuel", "clear" });
    QCOMPARE(clear.status, 0);
    QCOMPARE(clear.sent, QStringList { "93 06 00 00 00 00 04 00" });
    QCOMPARE(QJsonDocument::fromJson(cli({ "fuel", "read" }).out.toUtf8()).array().size(), 0);

    QCOMPARE(cli({ "mode", "1" }).status, 0);
}

void tst_CliPty::logForOneSecond()
{
    const CliRun r = cli({ "--messages", SIM_DATA_DIR "/messages.h", "log", "--seconds", "1" });
    QCOMPARE(r.status, 0);
    QCOMPARE(r.sent, QStringList({ "7a 01 01", "7a 01 00" }));
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // 20 records a second on the simulator's side.
    QVERIFY2(lines.size() >= 10, qPrintable(r.out));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
}

void tst_CliPty::logStopsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void tst_CliPty::logStopsOnSignal()
{
    QFETCH(int, signal);
    const std::unique_ptr<QProcess> p = m_cli.start({ "--messages", SIM_DATA_DIR "/messages.h", "log" });
    // Stopped once it prints: the interrupt then comes while the log runs.
    QElapsedTimer t;
    t.start();
    while (!p->canReadLine() && t.elapsed() < 10000)
        p->waitForReadyRead(100);
    QVERIFY(p->canReadLine());
    ::kill(pid_t(p->processId()), signal);
    const CliRun r = CliProcess::finish(*p);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.sent, QStringList({ "7a 01 01", "7a 01 00" }));
    QVERIFY(t.elapsed() < 5000);
}

void tst_CliPty::writeStopsBetweenRequestsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << "SIGINT";
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << "SIGTERM";
}

void tst_CliPty::writeStopsBetweenRequestsOnSignal()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(QString, name);
    const QString file = m_scratch.filePath("stop.json");
    QCOMPARE(cli({ "read", "-o", file }).status, 0);

    const std::unique_ptr<QProcess> p = m_cli.start({ "write", file });
    // Stopped once the first write request is on the line (the link's trace
    // is on stderr; peeking leaves it for finish()).
    static const QRegularExpression firstWrite(QStringLiteral("tx 0d 0a 2a 3e [89ab][0-9a-f] "));
    p->setReadChannel(QProcess::StandardError);
    QElapsedTimer t;
    t.start();
    while (!QString::fromUtf8(p->peek(1 << 20)).contains(firstWrite) && t.elapsed() < 10000)
        p->waitForReadyRead(20);
    ::kill(pid_t(p->processId()), signal);
    const CliRun r = CliProcess::finish(*p);

    QCOMPARE(r.status, status);
    qsizetype writes = 0;
    for (quint8 code : r.sentCodes())
        writes += code > Commands::WriteOffset;
    // Every write request started was carried out whole; the rest never went.
    QVERIFY2(writes >= 1 && writes < 10, qPrintable(r.sent.join('|')));
    QVERIFY2(r.err.contains(QStringLiteral("taviron-cli: stopped by %1 after %2 requests; %3 values written, the last ")
                                .arg(name)
                                .arg(r.sent.size())
                                .arg(writes)),
        qPrintable(r.err));
    QVERIFY2(r.err.contains("the terminal holds them and its own values for the rest"), qPrintable(r.err));

    // Back to the factory values for the other tests.
    QCOMPARE(cli({ "write", file }).status, 0);
}

void tst_CliPty::secondSignalEndsAtOnce()
{
    // A question on the console does not end at the first Ctrl+C; the second
    // ends the tool at once, and it still says so.
    const QByteArray gapped = HexImageText::record("1000000000112233445566778899AABBCCDDEEFF") + "\r\n"
        + HexImageText::record("1001000000112233445566778899AABBCCDDEEFF") + "\r\n:00000001FF\r\n";
    const std::unique_ptr<QProcess> p = m_cli.start({ "flash", m_scratch.file(gapped, "gapped.hex") });
    p->setReadChannel(QProcess::StandardError);
    QElapsedTimer t;
    t.start();
    while (!p->peek(1 << 20).contains("[y/n]") && t.elapsed() < 10000)
        p->waitForReadyRead(20);
    ::kill(pid_t(p->processId()), SIGINT);
    QVERIFY(!p->waitForFinished(300));
    ::kill(pid_t(p->processId()), SIGINT);
    const CliRun r = CliProcess::finish(*p);
    QCOMPARE(r.status, 130);
    QVERIFY2(r.err.contains("taviron-cli: stopped at once by a second SIGINT before anything was sent"), qPrintable(r.err));
    QVERIFY(r.sent.isEmpty());
}

void tst_CliPty::signalEndsTheWaitForAFifosReader_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << "SIGINT";
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << "SIGTERM";
}

void tst_CliPty::signalEndsTheWaitForAFifosReader()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(QString, name);
    // Nobody ever reads it: the result waits there for good.
    const QString fifo = m_scratch.filePath(QStringLiteral("nobody-%1.fifo").arg(name));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::unique_ptr<QProcess> p = m_cli.start({ "read", "-o", fifo });
    p->setReadChannel(QProcess::StandardError);
    QElapsedTimer t;
    t.start();
    while (QString::fromUtf8(p->peek(1 << 20)).count(QStringLiteral("tx 0d 0a 2a 3e")) < readingRequests() && t.elapsed() < 10000)
        p->waitForReadyRead(20);
    // The last reply in, the result is on its way to the FIFO, the port still held.
    QTest::qWait(300);
    QVERIFY(p->state() == QProcess::Running);
    QVERIFY(!PortLock::holder(m_pty).isEmpty());
    ::kill(pid_t(p->processId()), signal);
    t.restart();
    const CliRun r = CliProcess::finish(*p);
    qInfo("ended %lld ms after %s", t.elapsed(), qPrintable(name));
    QVERIFY(t.elapsed() < 1000);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(QStringLiteral("taviron-cli: stopped by %1 after %2 requests").arg(name).arg(readingRequests())),
        qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // The port is free for the next run.
    QCOMPARE(PortLock::holder(m_pty), QString());
}

void tst_CliPty::selfTestWithScriptedAnswers()
{
    const CliRun r = cli({ "selftest", "ccid,relays", "--timeout", "10" }, "n\n");
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 3, qPrintable(r.out));
    QVERIFY(lines.first().endsWith(" Процесс самотестирования запущен"));
    QVERIFY2(lines.contains("[GSM] CCID SIM карты:89701012417293358106"), qPrintable(r.out));
    QCOMPARE(lines.value(lines.size() - 2), QString("[Реле] Тест не пройден!"));
    QVERIFY(lines.last().endsWith(" Тестирование окончено!"));
    QVERIFY2(r.err.contains("Оба реле включились?") && !r.err.contains("Оба реле выключились?"), qPrintable(r.err));
    // Only the SIM card test goes to the terminal; the relays are switched on
    // and read back, and switched off again although the operator did not
    // see them switch on.
    QVERIFY2(r.sent == QStringList({ "7b 01 02", "a2 01 03", "23 00", "a2 01 00" }), qPrintable(r.sent.join('|') + '\n' + r.err));
}

void tst_CliPty::flashReachesTheTerminal()
{
    const HexImageText image = HexImageText::random(256, 16, 21);
    const CliRun r = cli({ "flash", m_scratch.file(image.text, "fw.hex") });
    QCOMPARE(r.status, 0);
    QVERIFY2(r.err.contains(QStringLiteral("100%  %1/%1 bytes  0:00 left").arg(image.blockData.size())), qPrintable(r.err));
    QCOMPARE(r.sent.mid(0, 2), QStringList({ "7e 01 01", "f3" }));
    QVERIFY2(r.sent.mid(r.sent.size() - 2) == QStringList({ "f1", "f2" }), qPrintable(r.sent.join('|') + '\n' + r.err));
    // Every block once (none refused, none repeated), holding the image's
    // bytes in order.
    QByteArray blocks;
    const QStringList sentBlocks = r.sent.mid(2, r.sent.size() - 4);
    QCOMPARE(sentBlocks.size(), image.records); // the end record travels as an empty block
    for (const QString &b : sentBlocks) {
        const QByteArray body = QByteArray::fromHex(b.toLatin1());
        QCOMPARE(quint8(body.at(0)), quint8(Commands::cmdBootBlock));
        QCOMPARE(body.size(), 2 + quint8(body.at(1)));
        blocks += body.mid(2);
    }
    QVERIFY(blocks == image.blockData);
    // F2 restarted the terminal into its firmware: it answers again.
    QTest::qWait(1500);
    QCOMPARE(cli({ "mode", "1" }).status, 0);
}

QTEST_GUILESS_MAIN(tst_CliPty)
#include "tst_clipty.moc"
