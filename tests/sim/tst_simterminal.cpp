// The terminal model's answers to the program's frames, byte for byte.
#include "ScriptedPort.h"
#include "link/Commands.h"
#include "sim/SimTerminal.h"

#include <QtTest>

using namespace Commands;

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
// Wraps a request body in the program's framing, or in the bootloader's when boot is set, feeds it
// in one piece and returns what the terminal sends back at once.
QByteArray ask(SimTerminal &sim, const QByteArray &body, bool boot = false)
{
    return sim.feed(programFrame(body, boot));
}
} // namespace

class tst_SimTerminal : public QObject
{
    Q_OBJECT
private slots:
    void knownAnswers_data();
    void knownAnswers();
    void everyParameterAnswers();
    void writesChangeTheModel_data();
    void writesChangeTheModel();
    void refusedRequests_data();
    void refusedRequests();
    void framesSplitAndJoined();
    void brokenRequestIgnored();
    void halfFrameForgottenAfterPause();
    void relays();
    void fuelTableWriteAndRead();
    void fuelTableClearAndRefusals();
    void bootloaderSession();
    void bootloaderIgnoresNormalFraming();
    void erasedTerminalStaysInItsBootloader_data();
    void erasedTerminalStaysInItsBootloader();
    void faults_data();
    void faults();
    void faultsAfterOrInsteadOfTheWork_data();
    void faultsAfterOrInsteadOfTheWork();
    void silentCodes();
    void forgottenWrites();
    void staleReplyNeverNegative();
    void seedRepeats();
};

void tst_SimTerminal::knownAnswers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // Parameter 8 is set to 1000 first.
    QTest::newRow("read port 1000") << hex("0D0A2A3E0808") << hex("0D0A2A3E0802E803E1");
    QTest::newRow("write port") << hex("0D0A2A3E8702E8036E") << hex("0D0A2A3E87010086");
    // The mode and log requests are answered by a frame that repeats the request byte for byte.
    QTest::newRow("modem mode") << hex("0D0A2A3E7F01027C") << hex("0D0A2A3E7F01027C");
    QTest::newRow("log on") << hex("0D0A2A3E7A01017A") << hex("0D0A2A3E7A01017A");
    QTest::newRow("relays read") << hex("0D0A2A3E230023") << hex("0D0A2A3E23010022");
    // An unknown code gets a negative reply, not a read.
    QTest::newRow("unknown code 31") << hex("0D0A2A3E1F1F") << hex("0D0A2A3EFF011FE1");
    QTest::newRow("bootloader request") << hex("0D0A2A3E7E01017E") << hex("0D0A2A3E7E01007F");
}

void tst_SimTerminal::knownAnswers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    SimTerminal sim;
    sim.parameters().setValue(8, hex("E803"));
    // Compared as spaced hex, so a mismatch shows which byte differs.
    QCOMPARE(sim.feed(request).toHex(' '), reply.toHex(' '));
}

void tst_SimTerminal::everyParameterAnswers()
{
    SimTerminal sim;
    for (const ParamDecl &p : ParamDecls::All) {
        const QByteArray value = sim.readValue(p.readCode);
        // Every parameter has a value. Fixed-length ones must be exactly valueLength bytes, while
        // text, with its negative length, may be of any length.
        QVERIFY2(!value.isEmpty(), p.key);
        const int length = SimParameters::valueLength(p.wire);
        if (length > 0)
            QVERIFY2(value.size() == length, p.key);
        QCOMPARE(ask(sim, readParam(p.readCode)), terminalFrame(p.readCode, value));
    }
}

void tst_SimTerminal::writesChangeTheModel_data()
{
    QTest::addColumn<quint8>("number");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("text") << quint8(2) << QByteArray("+70001112233");
    // An empty text shows that a write of zero bytes is accepted.
    QTest::newRow("empty text") << quint8(11) << QByteArray();
    QTest::newRow("address") << quint8(7) << hex("C0A8010A");
    QTest::newRow("timer") << quint8(13) << hex("40E20100");
    QTest::newRow("float") << quint8(37) << hex("0000803F");
    QTest::newRow("flags") << quint8(44) << hex("8B");
    QTest::newRow("serial") << quint8(38) << QByteArray("B99000001");
}

void tst_SimTerminal::writesChangeTheModel()
{
    QFETCH(quint8, number);
    QFETCH(QByteArray, value);
    SimTerminal sim;
    // The write code is looked up from the read number. The acknowledgement carries the write code
    // and a single zero byte.
    const quint8 code = ParamDecls::byReadCode(number)->writeCode;
    QCOMPARE(ask(sim, writeParam(code, value)), terminalFrame(code, hex("00")));
    QCOMPARE(sim.parameters().value(number), value);
    QCOMPARE(ask(sim, readParam(number)), terminalFrame(number, value));
}

void tst_SimTerminal::refusedRequests_data()
{
    QTest::addColumn<QByteArray>("body");
    // A read number plus WriteOffset gives the code a write of that parameter would use; 12 and 41
    // are read-only and 31 is no parameter.
    QTest::newRow("read-only CCID") << writeParam(12 + WriteOffset, "123");
    QTest::newRow("read-only IMEI") << writeParam(41 + WriteOffset, "123");
    // 135 takes a two-byte value and 164 a four-byte one, as tst_simlink writes them, so three and
    // two bytes are wrong sizes.
    QTest::newRow("word of 3 bytes") << writeParam(135, hex("010203"));
    QTest::newRow("float of 2 bytes") << writeParam(164, hex("0102"));
    QTest::newRow("not a parameter") << writeParam(31 + WriteOffset, hex("01"));
    QTest::newRow("mode 0") << setMode(static_cast<WorkMode>(0));
    QTest::newRow("mode 5") << setMode(static_cast<WorkMode>(5));
    QTest::newRow("boot enter outside the bootloader") << bootEnter();
}

void tst_SimTerminal::refusedRequests()
{
    QFETCH(QByteArray, body);
    SimTerminal sim;
    const SimParameters before = sim.parameters();
    const QByteArray reply = ask(sim, body);
    // Each refusal is a NAK frame carrying the first byte of the refused body, and nothing in the
    // model changes, neither a parameter nor the work mode.
    QCOMPARE(reply, terminalFrame(cmdNak, body.left(1)));
    for (const ParamDecl &p : ParamDecls::All)
        QCOMPARE(sim.parameters().value(p.readCode), before.value(p.readCode));
    QCOMPARE(sim.workMode(), WorkMode::Main);
}

void tst_SimTerminal::framesSplitAndJoined()
{
    SimTerminal sim;
    const QByteArray two = programFrame(readParam(8)) + programFrame(readRelays());
    QByteArray out;
    // Fed one byte at a time, the two joined frames must each be answered once and in order, with
    // no pause needed between them.
    for (char c : two)
        out += sim.feed(QByteArray(1, c));
    const QByteArray expected = terminalFrame(8, sim.readValue(8)) + terminalFrame(cmdReadRelays, hex("00"));
    QCOMPARE(out, expected);
    // Noise and a broken preamble in front of a frame are passed over.
    QCOMPARE(sim.feed(hex("0D0D0A2A") + QByteArray("xyz") + programFrame(readParam(8))), terminalFrame(8, sim.readValue(8)));
}

void tst_SimTerminal::brokenRequestIgnored()
{
    SimTerminal sim;
    // A checksum that does not match gets no reply at all, unlike an unknown code, and counts as a
    // bad frame. A broken write leaves parameter 8 at its default 6C4F.
    QCOMPARE(sim.feed(hex("0D0A2A3E0809")), QByteArray());
    QCOMPARE(sim.stats().badFrames, 1);
    QCOMPARE(sim.feed(hex("0D0A2A3E8702E80300")), QByteArray());
    QCOMPARE(sim.parameters().value(8), hex("6C4F"));
}

void tst_SimTerminal::halfFrameForgottenAfterPause()
{
    SimTerminal sim;
    QCOMPARE(sim.feed(hex("0D0A2A3E8702E8")), QByteArray());
    // A second of quiet drops the bytes already received.
    sim.tick(1000);
    // Without the pause the new frame's bytes would complete the old one.
    QCOMPARE(ask(sim, readParam(8)), terminalFrame(8, hex("6C4F")));
}

void tst_SimTerminal::relays()
{
    SimTerminal sim;
    QCOMPARE(ask(sim, setRelays(3)), terminalFrame(cmdSetRelays, hex("03")));
    QCOMPARE(sim.relays(), quint8(3));
    QCOMPARE(ask(sim, readRelays()), terminalFrame(cmdReadRelays, hex("03")));
    QCOMPARE(ask(sim, setRelays(0)), terminalFrame(cmdSetRelays, hex("00")));
    QCOMPARE(sim.relays(), quint8(0));
}

void tst_SimTerminal::fuelTableWriteAndRead()
{
    SimTerminal sim;
    // Three rows, sent from the last down to row 0 as the program does.
    QCOMPARE(ask(sim, writeFuelPoint(6000, 3000, 0, 2)), terminalFrame(cmdWriteFuelPoint, hex("00")));
    QCOMPARE(ask(sim, writeFuelPoint(2000, 1500, 1, 1)), terminalFrame(cmdWriteFuelPoint, hex("00")));
    QVERIFY(sim.fuelTable().points().isEmpty()); // not committed before row 0
    QCOMPARE(ask(sim, writeFuelPoint(0, 500, 2, 0)), terminalFrame(cmdWriteFuelPoint, hex("00")));
    const QList<SimFuelTable::Point> expected { { 0, 500 }, { 2000, 1500 }, { 6000, 3000 } };
    QCOMPARE(sim.fuelTable().points(), expected);

    // Each reply holds the litres word, the ADC word, a flag byte and the row index, the layout
    // tst_simlink reads; the flag is 2 on the last row. A read with true starts again at row 0.
    QCOMPARE(ask(sim, readFuelPoint(true)), terminalFrame(cmdReadFuelPoint, hex("0000F4010100")));
    QCOMPARE(ask(sim, readFuelPoint(false)), terminalFrame(cmdReadFuelPoint, hex("D007DC050101")));
    QCOMPARE(ask(sim, readFuelPoint(false)), terminalFrame(cmdReadFuelPoint, hex("7017B80B0202")));
    QCOMPARE(ask(sim, readFuelPoint(true)), terminalFrame(cmdReadFuelPoint, hex("0000F4010100")));

    // Halfway between 1500 and 3000 lies halfway between 20 l and 60 l.
    sim.setFuelAdc(2250);
    // 2250 lies halfway between the ADC values 1500 and 3000, so the level lies halfway between
    // 2000 and 6000: 4000 hundredths of a litre, followed by the ADC value itself.
    QCOMPARE(ask(sim, readFuelLevel()), terminalFrame(cmdReadFuelLevel, hex("A00FCA08")));
}

void tst_SimTerminal::fuelTableClearAndRefusals()
{
    SimTerminal sim;
    sim.fuelTable().setPoints({ { 100, 200 }, { 300, 400 } });
    // A refused row is answered under the write-point code with 1, not with a NAK.
    QCOMPARE(ask(sim, writeFuelPoint(1, 1, 1, 1)), terminalFrame(cmdWriteFuelPoint, hex("01"))); // no table begun
    QCOMPARE(ask(sim, writeFuelPoint(1, 1, 0, 10)), terminalFrame(cmdWriteFuelPoint, hex("01"))); // index past 9
    // Clearing is acknowledged under the write-point code too. Afterwards the first read gives
    // flag 3 with zeros, and the level word reads 0.
    QCOMPARE(ask(sim, clearFuelTable()), terminalFrame(cmdWriteFuelPoint, hex("00")));
    QVERIFY(sim.fuelTable().points().isEmpty());
    QCOMPARE(ask(sim, readFuelPoint(true)), terminalFrame(cmdReadFuelPoint, hex("000000000300")));
    QCOMPARE(ask(sim, readFuelLevel()), terminalFrame(cmdReadFuelLevel, hex("00003A07")));
}

void tst_SimTerminal::bootloaderSession()
{
    SimTerminal sim;
    QCOMPARE(ask(sim, bootloader()), terminalFrame(cmdBootloader, hex("00")));
    QVERIFY(sim.bootloader().active());
    // Once in the bootloader, the enter request F3 arrives raw in bootloader framing and is
    // answered in that framing.
    QCOMPARE(sim.feed(hex("AA77AA77F3F3")), hex("AA77AA77F30100F2"));
    const QByteArray block1 = hex("214601360121470136007EFE09D21901");
    const QByteArray block2 = hex("0800");
    QCOMPARE(ask(sim, bootBlock(block1), true), terminalFrame(cmdBootBlock, hex("00"), true));
    QCOMPARE(ask(sim, bootBlock(block2), true), terminalFrame(cmdBootBlock, hex("00"), true));
    // An empty block is accepted and kept in blocks(), but it adds nothing to image().
    QCOMPARE(ask(sim, bootBlock({}), true), terminalFrame(cmdBootBlock, hex("00"), true));
    QCOMPARE(ask(sim, bootImageDone(), true), terminalFrame(cmdBootImageDone, hex("00"), true));
    QCOMPARE(sim.bootloader().blocks(), (QList<QByteArray> { block1, block2, QByteArray() }));
    QCOMPARE(sim.bootloader().image(), block1 + block2);
    // Once the image is closed, any further block is refused with 1.
    QCOMPARE(ask(sim, bootBlock(block2), true), terminalFrame(cmdBootBlock, hex("01"), true)); // image closed
    // Leaving gets no reply; the terminal restarts once and answers normal frames again.
    QCOMPARE(ask(sim, bootLeave(), true), QByteArray());
    QVERIFY(!sim.bootloader().active());
    QCOMPARE(sim.restarts(), 1);
    QCOMPARE(ask(sim, readParam(8)), terminalFrame(8, sim.readValue(8)));
}

void tst_SimTerminal::bootloaderIgnoresNormalFraming()
{
    SimTerminal sim;
    ask(sim, bootloader());
    // In the bootloader a normally framed request gets no reply. In bootloader framing a block
    // before F3 is refused, and a code the bootloader does not take is NAKed.
    QCOMPARE(ask(sim, readParam(8)), QByteArray());
    QCOMPARE(ask(sim, bootBlock(hex("01")), true), terminalFrame(cmdBootBlock, hex("01"), true)); // before F3
    QCOMPARE(ask(sim, readParam(8), true), terminalFrame(cmdNak, hex("08"), true));
}

void tst_SimTerminal::erasedTerminalStaysInItsBootloader_data()
{
    QTest::addColumn<bool>("powerCycle"); // else F2
    QTest::newRow("left with F2") << false;
    QTest::newRow("power cycle") << true;
}

void tst_SimTerminal::erasedTerminalStaysInItsBootloader()
{
    QFETCH(bool, powerCycle);
    SimTerminal sim;
    // Leaves the bootloader by a power cycle, or by the F2 request, which gets no reply.
    const auto leave = [&] {
        if (powerCycle)
            sim.restart();
        else
            QCOMPARE(ask(sim, bootLeave(), true), QByteArray());
    };
    // F3 erases; without an image closed there is no firmware to start.
    ask(sim, bootloader());
    ask(sim, bootEnter(), true);
    QCOMPARE(ask(sim, bootBlock(hex("0800")), true), terminalFrame(cmdBootBlock, hex("00"), true));
    // A block was written after F3 erased the firmware, but no image was closed, so either way of
    // leaving keeps the bootloader active and the memory erased. Normal frames, a second
    // bootloader request and the restart banner all stay silent.
    leave();
    QVERIFY(sim.bootloader().active());
    QVERIFY(sim.bootloader().erased());
    QCOMPARE(ask(sim, readParam(8)), QByteArray());
    QCOMPARE(ask(sim, bootloader()), QByteArray());
    QCOMPARE(sim.tick(1000), QByteArray()); // no restart banner from a bootloader

    // A whole image, closed, is started on leaving.
    QCOMPARE(ask(sim, bootEnter(), true), terminalFrame(cmdBootEnter, hex("00"), true));
    ask(sim, bootBlock(hex("0800")), true);
    ask(sim, bootImageDone(), true);
    leave();
    QVERIFY(!sim.bootloader().active());
    QVERIFY(!sim.bootloader().erased());
    QCOMPARE(ask(sim, readParam(8)), terminalFrame(8, sim.readValue(8)));
}

void tst_SimTerminal::faults_data()
{
    QTest::addColumn<double>("nak");
    QTest::addColumn<double>("crc");
    QTest::addColumn<double>("drop");
    QTest::addColumn<QByteArray>("reply");
    // The good reply is the read of parameter 8 set to 1000; the broken-checksum reply differs
    // from it only in its last byte.
    const QByteArray good = hex("0D0A2A3E0802E803E1");
    // Each row sets one rate to 1, so its outcome is certain.
    QTest::newRow("nak") << 1.0 << 0.0 << 0.0 << hex("0D0A2A3EFF0108F6");
    QTest::newRow("broken checksum") << 0.0 << 1.0 << 0.0 << hex("0D0A2A3E0802E803BB");
    QTest::newRow("dropped") << 0.0 << 0.0 << 1.0 << QByteArray();
    QTest::newRow("none") << 0.0 << 0.0 << 0.0 << good;
}

void tst_SimTerminal::faults()
{
    QFETCH(double, nak);
    QFETCH(double, crc);
    QFETCH(double, drop);
    QFETCH(QByteArray, reply);
    SimTerminal sim;
    sim.parameters().setValue(8, hex("E803"));
    sim.faults().nakRate = nak;
    sim.faults().crcErrorRate = crc;
    sim.faults().dropRate = drop;
    QCOMPARE(ask(sim, readParam(8)).toHex(' '), reply.toHex(' '));
    const SimStats &s = sim.stats();
    // Each request ends in exactly one of the four outcomes, counted once.
    QCOMPARE(s.naks + s.brokenChecksums + s.dropped + s.replies, 1);
}

void tst_SimTerminal::faultsAfterOrInsteadOfTheWork_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("carriedOut");
    // A negative reply says the request was not carried out; a reply lost or
    // broken on the line follows a request that was.
    for (const char *request : { "image block", "next fuel point", "log on" }) {
        QTest::addRow("%s, negative reply", request) << request << "nak" << false;
        QTest::addRow("%s, broken checksum", request) << request << "crc" << true;
        QTest::addRow("%s, reply dropped", request) << request << "drop" << true;
    }
}

void tst_SimTerminal::faultsAfterOrInsteadOfTheWork()
{
    QFETCH(QString, request);
    QFETCH(QString, fault);
    QFETCH(bool, carriedOut);
    SimTerminal sim;
    sim.fuelTable().setPoints({ { 100, 10 }, { 200, 20 }, { 300, 30 } });
    // Sets the chosen fault to a rate of 1 (the bool comparisons give 1 or 0) for a single
    // request, then restores the default SimFaults so that every other request is answered
    // cleanly.
    const auto withFault = [&](const QByteArray &body, bool boot) {
        sim.faults().nakRate = fault == "nak";
        sim.faults().crcErrorRate = fault == "crc";
        sim.faults().dropRate = fault == "drop";
        ask(sim, body, boot);
        sim.faults() = SimFaults {};
    };
    if (request == "image block") {
        ask(sim, bootloader());
        ask(sim, bootEnter(), true);
        withFault(bootBlock(hex("0102")), true);
        QCOMPARE(sim.bootloader().image(), carriedOut ? hex("0102") : QByteArray());
    } else if (request == "next fuel point") {
        ask(sim, readFuelPoint(true));
        withFault(readFuelPoint(false), false);
        // The cursor moved on only if the request was carried out.
        const QByteArray next = ask(sim, readFuelPoint(false));
        // The reply ends with its checksum, so the index byte is second to last. After row 0, a
        // carried-out read used up row 1 and the next one is row 2; otherwise row 1 comes again.
        QCOMPARE(next.at(next.size() - 2), char(carriedOut ? 2 : 1)); // the point index
    } else {
        withFault(logOutput(true), false);
        QCOMPARE(sim.logEnabled(), carriedOut);
    }
}

void tst_SimTerminal::silentCodes()
{
    SimTerminal sim;
    // Only code 8 goes unanswered; 9 still gets its reply.
    sim.faults().silentCodes = { 8 };
    QCOMPARE(ask(sim, readParam(8)), QByteArray());
    QCOMPARE(sim.stats().silenced, 1);
    QVERIFY(!ask(sim, readParam(9)).isEmpty());
}

void tst_SimTerminal::forgottenWrites()
{
    SimTerminal sim;
    sim.faults().forgottenParameters = { 25 }; // Speed
    const QByteArray speed = sim.parameters().value(25);
    // Acknowledged as a kept write is, and the old value read back.
    QCOMPARE(ask(sim, writeParam(152, hex("5A00"))), terminalFrame(152, hex("00")));
    QCOMPARE(ask(sim, readParam(25)), terminalFrame(25, speed));
    QCOMPARE(sim.stats().forgotten, 1);
    // A write it would refuse is still refused.
    QCOMPARE(ask(sim, writeParam(152, hex("5A"))), terminalFrame(cmdNak, hex("98")));
    QCOMPARE(sim.stats().forgotten, 1);
    // The other parameters keep what is written.
    QCOMPARE(ask(sim, writeParam(146, hex("2C01"))), terminalFrame(146, hex("00")));
    QCOMPARE(sim.parameters().value(19), hex("2C01"));
}

void tst_SimTerminal::staleReplyNeverNegative()
{
    SimTerminal sim;
    // With staleRate 1, each reply is preceded by a stale one, so the first request's output ends
    // in its own NAK. The second's stale part must not be that earlier NAK, and its output must
    // end with the current reply; both requests count as stale.
    sim.faults().staleRate = 1;
    QCOMPARE(ask(sim, readParam(31)).right(8), terminalFrame(cmdNak, hex("1F"))); // unknown number
    const QByteArray out = ask(sim, readParam(8));
    QVERIFY(!out.contains(terminalFrame(cmdNak, hex("1F"))));
    QVERIFY(out.endsWith(terminalFrame(8, sim.readValue(8))));
    QCOMPARE(sim.stats().stale, 2);
}

void tst_SimTerminal::seedRepeats()
{
    // Runs the same faults and 200 reads from one seed. The same seed must give the same bytes,
    // and another seed must give other bytes.
    auto run = [](quint32 seed) {
        SimTerminal sim(seed);
        sim.faults().nakRate = 0.2;
        sim.faults().crcErrorRate = 0.1;
        sim.faults().staleRate = 0.1;
        sim.faults().noiseRate = 0.1;
        QByteArray all;
        for (int i = 0; i < 200; ++i)
            all += sim.feed(programFrame(readParam(8)));
        return all;
    };
    QCOMPARE(run(7), run(7));
    QVERIFY(run(7) != run(8));
}

QTEST_GUILESS_MAIN(tst_SimTerminal)
#include "tst_simterminal.moc"
