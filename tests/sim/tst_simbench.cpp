// The simulated bench: its list of terminals, and when its terminals come and go.
#include "BatchBench.h"
#include "ScriptedPort.h"
#include "link/Commands.h"
#include "sim/SimTerminal.h"

#include <QtTest>

namespace {
// A read request body is a single byte, the parameter's read code.
QByteArray read(ParamId id)
{
    return QByteArray(1, static_cast<char>(ParamDecls::of(id).readCode));
}

// A write request body is the write code, one length byte, then the value.
QByteArray write(ParamId id, const QByteArray &value)
{
    return QByteArray(1, static_cast<char>(ParamDecls::of(id).writeCode)) + char(value.size()) + value;
}

// The terminal's answer to one request; empty when nobody is there.
QByteArray ask(SimTerminal &sim, const QByteArray &body)
{
    return sim.feed(programFrame(body));
}

// The expected reply to a read: a terminal frame that carries the read code and the payload.
QByteArray answer(ParamId id, const QByteArray &payload)
{
    return terminalFrame(ParamDecls::of(id).readCode, payload);
}
} // namespace

class tst_SimBench : public QObject
{
    Q_OBJECT
private slots:
    void parsing_data();
    void parsing();
    void terminalLeavesWhenAskedForItsImeiTwice();
    void nextComesWithALookForATerminalAfterTheGap();
    void leavesAtItsWriteAndRefusesAndForgets();
    void withoutBenchOneTerminalAlwaysThere();
    void imeisHaveTheirCheckDigit();
};

void tst_SimBench::parsing_data()
{
    // "terminals" is the count parse gives back, and "error" is the text parse puts in why, which
    // is empty when the list is accepted.
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("terminals"); // -1: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("the five") << BatchBench::FiveTerminals << 5 << QString();
    // One list mixes a parameter name, a decimal number and a hex number (25 and 0x19 are equal)
    // and still gives two terminals.
    QTest::newRow("names and numbers") << QStringLiteral("refuse:APN+25+0x19, forget:Speed") << 2 << QString();
    QTest::newRow("unknown kind") << QStringLiteral(
        "fresh,broken") << -1 << QStringLiteral("\"broken\" is no terminal: fresh, set, refuse:NAMES, forget:NAMES or leave:N");
    // IMEI is an identity value rather than a written parameter, so forget refuses it.
    QTest::newRow("identity value") << QStringLiteral("forget:IMEI") << -1
                                    << QStringLiteral("\"forget:IMEI\": IMEI is no written parameter");
    QTest::newRow("no names") << QStringLiteral("refuse") << -1
                              << QStringLiteral("\"refuse\" names no parameter (refuse:Speed+APN)");
    QTest::newRow("leave without count") << QStringLiteral("leave:0") << -1
                                         << QStringLiteral("\"leave:0\" wants the write request it leaves at, from 1 (leave:2)");
    QTest::newRow("argument where none goes")
        << QStringLiteral("set:3") << -1 << QStringLiteral("\"set:3\": set takes nothing after it");
    QTest::newRow("empty") << QString() << -1
                           << QStringLiteral("\"\" is no terminal: fresh, set, refuse:NAMES, forget:NAMES or leave:N");
}

void tst_SimBench::parsing()
{
    QFETCH(QString, list);
    QFETCH(int, terminals);
    QFETCH(QString, error);
    QString why;
    const auto parsed = SimBench::parse(list, &why);
    // A refused list counts as -1, which matches the refused rows.
    QCOMPARE(parsed ? int(parsed->size()) : -1, terminals);
    QCOMPARE(why, error);
}

void tst_SimBench::terminalLeavesWhenAskedForItsImeiTwice()
{
    SimTerminal sim;
    BatchBench::setUp(sim, QStringLiteral("fresh,fresh"));
    const QByteArray first = SimBench::imei(0).toLatin1();
    // The first terminal of the bench reports imei(0).
    QCOMPARE(ask(sim, read(ParamId::Imei)), answer(ParamId::Imei, first));
    QCOMPARE(ask(sim, read(ParamId::SerialNumber)), answer(ParamId::SerialNumber, "A12100001"));
    // Not twice in a row: still there.
    QCOMPARE(ask(sim, read(ParamId::Imei)), answer(ParamId::Imei, first));
    QCOMPARE(sim.bench().current(), 0);
    // Asked for its IMEI twice in a row, the terminal leaves: that request gets no reply and
    // current() becomes -1.
    QCOMPARE(ask(sim, read(ParamId::Imei)), QByteArray());
    QCOMPARE(sim.bench().current(), -1);
    // The line stays silent until a next terminal comes.
    QCOMPARE(ask(sim, read(ParamId::Imei)), QByteArray());
}

void tst_SimBench::nextComesWithALookForATerminalAfterTheGap()
{
    SimTerminal sim;
    // Here the gap is 1000: the 990 ticked at 668 fall 10 short of it, and the further 10 at 670
    // reach it.
    BatchBench::setUp(sim, QStringLiteral("fresh,fresh"), 1000);
    ask(sim, read(ParamId::Imei));
    ask(sim, read(ParamId::Imei));
    sim.tick(990);
    QCOMPARE(ask(sim, read(ParamId::HardwareVersion)), QByteArray());
    sim.tick(10);
    // Only a look for a terminal plugs the next one in.
    QCOMPARE(ask(sim, read(ParamId::Imei)), QByteArray());
    QCOMPARE(ask(sim, read(ParamId::HardwareVersion)), answer(ParamId::HardwareVersion, "TAV-GL 2.1 rev.B"));
    QCOMPARE(sim.bench().current(), 1);
    QCOMPARE(ask(sim, read(ParamId::Imei)), answer(ParamId::Imei, SimBench::imei(1).toLatin1()));
    // After the last one the line stays silent.
    ask(sim, read(ParamId::Imei));
    sim.tick(5000);
    QCOMPARE(ask(sim, read(ParamId::HardwareVersion)), QByteArray());
    QCOMPARE(sim.bench().current(), -1);
}

void tst_SimBench::leavesAtItsWriteAndRefusesAndForgets()
{
    SimTerminal sim;
    // With a gap of 0 the test expects the request after terminal 0 leaves, a hardware version
    // read at 692, to bring terminal 1.
    BatchBench::setUp(sim, QStringLiteral("leave:2,refuse:Speed,forget:Speed"), 0);
    const QByteArray ok = terminalFrame(ParamDecls::of(ParamId::Speed).writeCode, QByteArray(1, 0));
    // The first write is acknowledged with its write code and one zero byte; at the second write,
    // "leave:2" makes the terminal leave without a reply, and 690 shows it kept the first value.
    QCOMPARE(ask(sim, write(ParamId::Speed, QByteArray("\x5A\x00", 2))), ok);
    QCOMPARE(ask(sim, write(ParamId::Speed, QByteArray("\x5B\x00", 2))), QByteArray());
    QCOMPARE(sim.bench().parameters(0, sim).value(ParamId::Speed), QByteArray("\x5A\x00", 2));

    ask(sim, read(ParamId::HardwareVersion));
    QCOMPARE(sim.bench().current(), 1);
    // A refused parameter is answered with cmdNak carrying the write code, while a write to any
    // other parameter, here APN, is still taken.
    QCOMPARE(ask(sim, write(ParamId::Speed, QByteArray("\x5A\x00", 2))),
        terminalFrame(Commands::cmdNak, QByteArray(1, char(ParamDecls::of(ParamId::Speed).writeCode))));
    QCOMPARE(ask(sim, write(ParamId::Apn, "x")), terminalFrame(ParamDecls::of(ParamId::Apn).writeCode, QByteArray(1, 0)));
    // After the refusal Speed keeps the terminal's own value.
    QCOMPARE(sim.bench().parameters(1, sim).value(ParamId::Speed), QByteArray("\x6E\x00", 2));

    // Two IMEI reads make terminal 1 leave, and the request after them brings terminal 2.
    ask(sim, read(ParamId::Imei));
    ask(sim, read(ParamId::Imei));
    ask(sim, read(ParamId::HardwareVersion));
    QCOMPARE(sim.bench().current(), 2);
    // A forgotten parameter gets the same acknowledgement as a taken write, yet 704 shows its
    // value unchanged.
    QCOMPARE(ask(sim, write(ParamId::Speed, QByteArray("\x5A\x00", 2))), ok);
    QCOMPARE(sim.bench().parameters(2, sim).value(ParamId::Speed), QByteArray("\x6E\x00", 2));
    // Each terminal keeps its own values.
    QCOMPARE(sim.bench().parameters(1, sim).value(ParamId::Apn), QByteArray("x"));
    QCOMPARE(sim.bench().parameters(2, sim).value(ParamId::Apn), QByteArray("internet.mts.ru"));
}

void tst_SimBench::withoutBenchOneTerminalAlwaysThere()
{
    SimTerminal sim;
    // Without setUp the bench is inactive, and one terminal answers every IMEI read, with no
    // leaving on repeated reads.
    QVERIFY(!sim.bench().active());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ask(sim, read(ParamId::Imei)), answer(ParamId::Imei, "861230045678903"));
}

void tst_SimBench::imeisHaveTheirCheckDigit()
{
    QCOMPARE(SimBench::imei(0), QStringLiteral("861230045670016"));
    QCOMPARE(SimBench::imei(9), QStringLiteral("861230045670107"));
    // serialNumber(0) is the serial the first terminal reports at 653.
    QCOMPARE(SimBench::serialNumber(0), QStringLiteral("A12100001"));
}

QTEST_GUILESS_MAIN(tst_SimBench)
#include "tst_simbench.moc"
