// The link layer against the simulated terminal in virtual time: every
// command of the catalogue, decoded as the program decodes it, and the
// transaction's counters against the faults the terminal injected.
#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"
#include "link/Commands.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QtEndian>
#include <QtTest>

using namespace Commands;

namespace {
// Puts the link, a scripted port and the simulated terminal on one virtual clock. Members are
// built in declaration order, so pump must stay ahead of link, port and host, which take it (and
// port and sim) at construction. The frame handlers capture this, so a Bench is used where it was
// built.
struct Bench
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    // A fixed seed, so injected faults fall the same way on every run; seedRepeats in
    // tst_simterminal shows one seed repeats its bytes.
    SimTerminal sim { 42 };
    ScriptedSim host { pump, port, sim };
    // Payloads of unsolicited log frames in arrival order; the restart marker after a firmware
    // update lands here too, even with log output never turned on.
    QList<QByteArray> logRecords;
    QList<QByteArray> testReports;

    Bench()
    {
        connectLink(link, port);
        link.onLogFrame = [this] { logRecords << link.LastFrameData; };
        link.onTestFrame = [this] { testReports << link.LastFrameData; };
    }
    // Frames the program wrote from now on.
    qsizetype sent() const { return port.written.size(); }
};

// Reads a little-endian 16-bit word at byte offset at; the caller must make sure at + 2 does not
// exceed the array's size.
quint16 word(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
} // namespace

class tst_SimLink : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryParameter();
    void writesEveryWritableParameter();
    void workModes();
    void logOutput();
    void selfTest();
    void relays();
    void adcAndInputs();
    void fuelTable();
    void firmwareUpdate();
    void unknownCommandGivesUp();
    void silentCommandGivesUp();
    void staleRepliesAndNoiseTolerated();
    void countersMatchInjectedFaults();
};

void tst_SimLink::readsEveryParameter()
{
    Bench b;
    // No faults are set, so each read must take exactly one frame, which the count of sent frames
    // below checks.
    for (const ParamDecl &p : ParamDecls::All)
        QCOMPARE(b.link.Transact(readParam(p.readCode)), b.sim.readValue(p.readCode));
    QCOMPARE(b.link.NakCount, 0);
    QCOMPARE(b.sent(), qsizetype(ParamDecls::All.size()));
    // A few decoded the way the configuration shows them.
    QCOMPARE(b.link.Transact(readParam(38)), QByteArray("A12123456"));
    QCOMPARE(b.link.Transact(readParam(41)).size(), 15);
    const QByteArray ccid = b.link.Transact(readParam(12));
    // The reply holds the digits pair-swapped; swapPairs puts them back in the order the SIM card
    // reports, the same order as the CCID answer in the pass-through test.
    QCOMPARE(SimParameters::swapPairs(ccid), QByteArray("89701012417293358106"));
    QCOMPARE(b.link.Transact(readParam(7)), QByteArray::fromHex("558F1411")); // 85.143.20.17
    QVERIFY(quint8(b.link.Transact(readParam(14)).at(0)) & 0x80); // flags in use
}

void tst_SimLink::writesEveryWritableParameter()
{
    Bench b;
    for (const ParamDecl &p : ParamDecls::All) {
        if (!p.writeCode)
            continue;
        // A negative length marks a text parameter of free length. A fixed-length value is filled
        // with the byte 0x80 | readCode, e.g. a two-byte parameter with readCode 8 is written as
        // 88 88 in hex.
        const int length = SimParameters::valueLength(p.wire);
        const QByteArray value = length < 0 ? QByteArray("new ") + p.key : QByteArray(length, char(0x80 | p.readCode));
        // A write is acknowledged by a single zero byte, and the read that follows shows the
        // terminal kept the value.
        QCOMPARE(b.link.Transact(writeParam(p.writeCode, value)), QByteArray(1, 0));
        QCOMPARE(b.link.Transact(readParam(p.readCode)), value);
    }
    QCOMPARE(b.link.NakCount, 0);
}

void tst_SimLink::workModes()
{
    Bench b;
    // Each mode change is answered by the new mode's byte, checked over switches back and forth
    // between Test and Main.
    for (WorkMode m : { WorkMode::Test, WorkMode::Main, WorkMode::Test, WorkMode::Main })
        QCOMPARE(b.link.Transact(setMode(m)), QByteArray(1, char(workModeByte(m))));
    QCOMPARE(b.link.Transact(setMode(WorkMode::Modem)), QByteArray(1, 2));
    // In the modem mode a parameter read is only text to the modem.
    QCOMPARE(b.link.Transact(readParam(8)), QByteArray());
    // The mode command is still understood in modem mode, which is what brings frames back; Main
    // answers with 1.
    QCOMPARE(b.link.Transact(setMode(WorkMode::Main)), QByteArray(1, 1));
    QCOMPARE(b.link.Transact(readParam(8)), b.sim.readValue(8));
}

void tst_SimLink::logOutput()
{
    Bench b;
    b.link.Transact(Commands::logOutput(true));
    b.pump.advance(3000);
    // Three seconds of virtual time must bring at least five records, and each record's first word
    // must be smaller than the count in the log output's header.
    QVERIFY(b.logRecords.size() >= 5);
    const int count = b.sim.logOutput().header().count();
    for (const QByteArray &r : std::as_const(b.logRecords))
        QVERIFY(r.size() >= 2 && word(r, 0) < count);
    b.link.Transact(Commands::logOutput(false));
    const qsizetype before = b.logRecords.size();
    b.pump.advance(3000);
    QVERIFY(b.logRecords.size() <= before + 1); // at most one already on its way
    // Replies still find their way between log records.
    QCOMPARE(b.link.PendingReplies, 0);
}

void tst_SimLink::selfTest()
{
    Bench b;
    QCOMPARE(b.link.Transact(setMode(WorkMode::Test)), QByteArray(1, 4));
    // 0x17 is 1 + 2 + 4 + 16, the first four report kinds expected below; the start is
    // acknowledged with F1.
    QCOMPARE(b.link.Transact(startTests(0x17)), QByteArray(1, char(0xF1)));
    // Ten seconds of virtual time, within which all six reports must arrive.
    b.pump.advance(10000);
    QList<quint8> kinds;
    for (const QByteArray &r : std::as_const(b.testReports))
        kinds << quint8(r.at(0));
    QCOMPARE(kinds, (QList<quint8> { 1, 2, 4, 16, 32, 0 }));
    // The closing report, of kind 0, carries F2 in its second byte.
    QCOMPARE(quint8(b.testReports.last().at(1)), quint8(0xF2));
}

void tst_SimLink::relays()
{
    Bench b;
    // Each set echoes the mask written, and a read returns the mask last set, first 3 and then 0.
    QCOMPARE(b.link.Transact(setRelays(3)), QByteArray(1, 3));
    QCOMPARE(b.link.Transact(readRelays()), QByteArray(1, 3));
    QCOMPARE(b.link.Transact(setRelays(0)), QByteArray(1, 0));
    QCOMPARE(b.link.Transact(readRelays()), QByteArray(1, 0));
}

void tst_SimLink::adcAndInputs()
{
    Bench b;
    b.sim.setSupplyMillivolts(12385);
    QCOMPARE(word(b.link.Transact(readParam(36)), 0), quint16(1000)); // (12385 - 385) / 12.0
    // 6.0 is written to parameter 164 as a four-byte float in host byte order, replacing the 12.0
    // of the formula above, so the same supply now reads (12385 - 385) / 6.0 = 2000.
    float half = 6.0f;
    QByteArray factor(4, 0);
    std::memcpy(factor.data(), &half, 4);
    b.link.Transact(writeParam(164, factor));
    QCOMPARE(word(b.link.Transact(readParam(36)), 0), quint16(2000));
    // The inputs set on the terminal come back as the single byte of parameter 45.
    b.sim.setInputs(0x05);
    QCOMPARE(b.link.Transact(readParam(45)), QByteArray(1, 5));
}

void tst_SimLink::fuelTable()
{
    Bench b;
    // As the sensor page writes a table: the last row first, row 0 last.
    const QList<SimFuelTable::Point> rows { { 0, 400 }, { 2500, 1200 }, { 5000, 2000 } };
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        // Flag 0 marks the last row, 2 row 0 and 1 any row between: with three rows, i = 2 gets 0,
        // i = 1 gets 1 and i = 0 gets 2.
        const quint8 flag = i == 0 ? 2 : (i == rows.size() - 1 ? 0 : 1);
        QCOMPARE(b.link.Transact(writeFuelPoint(rows[i].litres100, rows[i].adc, flag, quint8(i))), QByteArray(1, 0));
    }
    QList<SimFuelTable::Point> read;
    // true starts the walk again at row 0 and false asks for the next row. Each reply holds the
    // litres word, the ADC word, a flag byte and the row index; flag 3 marks an empty table and
    // flag 2 the last row. Ten passes bound the loop, as the terminal refuses a row index past 9.
    for (int j = 0; j < 10; ++j) {
        const QByteArray r = b.link.Transact(readFuelPoint(j == 0));
        QCOMPARE(r.size(), 6);
        if (r.at(4) == 3)
            break;
        QCOMPARE(int(r.at(5)), j);
        read.append({ word(r, 0), word(r, 2) });
        if (r.at(4) == 2)
            break;
    }
    QCOMPARE(read, rows);
    // 1600 lies halfway between the ADC values 1200 and 2000, so the level lies halfway between
    // 2500 and 5000: 3750. The second word echoes the ADC reading.
    b.sim.setFuelAdc(1600);
    const QByteArray level = b.link.Transact(readFuelLevel());
    QCOMPARE(word(level, 0), quint16(3750));
    QCOMPARE(word(level, 2), quint16(1600));
    b.link.Transact(clearFuelTable());
    // After clearing, the first read's flag is 3, the empty-table mark.
    QCOMPARE(quint8(b.link.Transact(readFuelPoint(true)).at(4)), quint8(3));
}

void tst_SimLink::firmwareUpdate()
{
    Bench b;
    // The bootloader request still goes in normal framing; the link switches to bootloader framing
    // only after the pause.
    b.link.Transact(bootloader());
    b.pump.pause(500);
    b.link.BootloaderMode = true;
    QCOMPARE(b.link.Transact(bootEnter()), QByteArray(1, 0));
    // The image includes a 255-byte block and an empty one, and blocks() must return all four, the
    // empty one included.
    const QList<QByteArray> image { QByteArray::fromHex("214601360121470136007EFE09D21901"), QByteArray::fromHex("0800"),
        QByteArray(255, char(0xA5)), QByteArray() };
    for (const QByteArray &block : image)
        QCOMPARE(b.link.Transact(bootBlock(block)), QByteArray(1, 0));
    b.link.Transact(bootImageDone());
    // Leaving gets no reply, so it goes out as a bare frame; Transact would keep sending until it
    // gave up, as silentCommandGivesUp shows.
    b.link.SendFrame(bootLeave());
    // Normal framing is restored before the restart, so the marker and the read below are taken as
    // ordinary frames.
    b.link.BootloaderMode = false;
    QCOMPARE(b.sim.bootloader().blocks(), image);
    QVERIFY(b.sim.bootloader().imageDone());
    b.pump.advance(1000);
    QCOMPARE(b.logRecords.size(), 1); // the restart marker
    QCOMPARE(word(b.logRecords.first(), 0), 0);
    // A read after the restart shows the terminal answers normal frames again.
    QCOMPARE(b.link.Transact(readParam(125)), b.sim.readValue(125));
}

void tst_SimLink::unknownCommandGivesUp()
{
    Bench b;
    // Code 31 is no parameter, so every attempt is NAKed: the link sends MaxFrames frames, counts
    // a NAK for each and returns an empty array.
    QCOMPARE(b.link.Transact(readParam(31)), QByteArray());
    QCOMPARE(b.sent(), Link::MaxFrames);
    QCOMPARE(b.link.NakCount, Link::MaxFrames);
}

void tst_SimLink::silentCommandGivesUp()
{
    Bench b;
    // A silenced code gets no reply of any kind, so NakCount stays 0 while the terminal counts
    // each of the MaxFrames attempts as silenced; the tests never started, so no reports come.
    b.sim.faults().silentCodes = { cmdStartTests };
    QCOMPARE(b.link.Transact(startTests(1)), QByteArray());
    QCOMPARE(b.sent(), Link::MaxFrames);
    QCOMPARE(b.link.NakCount, 0);
    QCOMPARE(b.sim.stats().silenced, Link::MaxFrames);
    QVERIFY(b.testReports.isEmpty());
}

void tst_SimLink::staleRepliesAndNoiseTolerated()
{
    Bench b;
    // 200 reads at a rate of 0.3 should give about 60 stale replies and 60 noise bursts, twice the
    // bound of 30. Every read must still return the current value, and no noise may be counted as
    // a checksum error.
    b.sim.faults().staleRate = 0.3;
    b.sim.faults().noiseRate = 0.3;
    b.sim.faults().latencyMs = 40;
    for (int i = 0; i < 200; ++i) {
        const ParamDecl &p = ParamDecls::All.at(i % ParamDecls::All.size());
        QCOMPARE(b.link.Transact(readParam(p.readCode)), b.sim.readValue(p.readCode));
    }
    QVERIFY(b.sim.stats().stale > 30);
    QVERIFY(b.sim.stats().noiseBursts > 30);
    QCOMPARE(b.link.CrcErrorCount, 0);
}

void tst_SimLink::countersMatchInjectedFaults()
{
    Bench b;
    b.sim.faults().nakRate = 0.2;
    b.sim.faults().crcErrorRate = 0.1;
    int answered = 0;
    for (int i = 0; i < 1000; ++i) {
        const ParamDecl &p = ParamDecls::All.at(i % ParamDecls::All.size());
        // Every third pass writes, where the parameter is writable. Text values are i in decimal
        // and fixed ones repeat the byte i, so successive writes differ.
        const bool write = p.writeCode && i % 3 == 0;
        const int length = SimParameters::valueLength(p.wire);
        const QByteArray value = length < 0 ? QByteArray::number(i) : QByteArray(length, char(i));
        const qsizetype before = b.sent();
        const QByteArray reply = b.link.Transact(write ? writeParam(p.writeCode, value) : readParam(p.readCode));
        // An empty reply means the link gave up, which it does only after sending MaxFrames
        // frames.
        if (reply.isEmpty()) {
            QCOMPARE(b.sent() - before, Link::MaxFrames);
            continue;
        }
        ++answered;
        QVERIFY(b.sent() - before <= Link::MaxFrames);
        if (write) {
            QCOMPARE(reply, QByteArray(1, 0));
            // A write is checked in the model itself rather than by a read that could also meet a
            // fault.
            QCOMPARE(b.sim.parameters().value(p.readCode), value);
        } else {
            QCOMPARE(reply, b.sim.readValue(p.readCode));
        }
    }
    // With 30 % of replies lost, eleven frames in a row fail about once in 2e6.
    QCOMPARE(answered, 1000);
    // At least 1000 frames go out, so at rates 0.2 and 0.1 at least about 200 NAKs and 100 broken
    // checksums are expected, clear of the bounds 150 and 70.
    QVERIFY(b.sim.stats().naks > 150);
    QVERIFY(b.sim.stats().brokenChecksums > 70);
    // The link counts each NAK and each broken checksum the terminal injected exactly once.
    QCOMPARE(b.link.NakCount, b.sim.stats().naks);
    QCOMPARE(b.link.CrcErrorCount, b.sim.stats().brokenChecksums);
}

QTEST_GUILESS_MAIN(tst_SimLink)
#include "tst_simlink.moc"
