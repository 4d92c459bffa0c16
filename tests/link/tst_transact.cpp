#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"
#include "link/Commands.h"
#include "link/Link.h"

#include <QTest>

namespace {

struct Fixture
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    QStringList statusTexts;

    Fixture()
    {
        connectLink(link, port);
        link.onTransferErrors = [this](const QString &t) { statusTexts << t; };
    }
    // The device answers the k-th write with answers[k] (the last one repeats).
    void answer(const QList<QByteArray> &answers, int delayMs = 5)
    {
        port.device = [this, answers, delayMs](const QByteArray &) {
            const qsizetype k = std::min<qsizetype>(port.written.size() - 1, answers.size() - 1);
            if (!answers[k].isEmpty())
                port.reply(answers[k], delayMs);
        };
    }
};

const QByteArray Read8 = Commands::readParam(8);

} // namespace

// The request/reply transaction: retries, negative replies, stale replies,
// nesting, and what a closed or lost link does.
class tst_Transact : public QObject
{
    Q_OBJECT

private slots:
    void exchange_data();
    void exchange();
    void staleReplySkipped();
    void nakInBootloaderCountsThere();
    void notConnected();
    void portLostEndsAtOnce();
    void nestedTransaction();
    void lateReplySkippedByNextTransaction();
    void takenReplyNeverTakenAgain();
    void replyOfAnEarlierRequestPassedOver_data();
    void replyOfAnEarlierRequestPassedOver();
    void bootloaderTakesNoEarlierReply_data();
    void bootloaderTakesNoEarlierReply();
};

void tst_Transact::exchange_data()
{
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("naks");
    QTest::addColumn<qint64>("maxTimeMs");
    QTest::addColumn<bool>("catchesUp"); // every stored reply examined and consumed
    QTest::addColumn<int>("unanswered"); // frames that got neither their reply nor a negative one

    const QByteArray value = QByteArray::fromHex("E803");
    const QByteArray good = terminalFrame(8, value);
    const QByteArray nak = terminalFrame(255, {});
    const QByteArray other = terminalFrame(9, QByteArray("x"));
    const qint64 attempt = 50 + 31 * 30;

    QTest::newRow("answered at once") << QList<QByteArray> { good } << 5 << 1 << value << 0 << qint64(50 + 30) << true << 0;
    QTest::newRow("answered late in the wait")
        << QList<QByteArray> { good } << 900 << 1 << value << 0 << qint64(50 + 930) << true << 0;
    QTest::newRow("silence: eleven frames") << QList<QByteArray> { QByteArray() } << 5 << 11 << QByteArray() << 0 << 11 * attempt
                                            << true << 11;
    QTest::newRow("naks only") << QList<QByteArray> { nak } << 5 << 11 << QByteArray() << 11 << 11 * attempt << true << 0;
    QTest::newRow("nak then answer") << QList<QByteArray> { nak, nak, good } << 5 << 3 << value << 2 << 3 * attempt << true << 0;
    QTest::newRow("wrong code only") << QList<QByteArray> { other } << 5 << 11 << QByteArray() << 0 << 11 * attempt << true << 11;
    QTest::newRow("bad checksum then answer") << QList<QByteArray> { QByteArray::fromHex("0D0A2A3E0802E803E2"), good } << 5 << 2
                                              << value << 0 << 2 * attempt << true << 1;
    QTest::newRow("empty payload counts as success")
        << QList<QByteArray> { terminalFrame(8, {}) } << 5 << 1 << QByteArray() << 0 << qint64(50 + 30) << true << 0;
}

void tst_Transact::exchange()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, delayMs);
    QFETCH(int, frames);
    QFETCH(QByteArray, reply);
    QFETCH(int, naks);
    QFETCH(qint64, maxTimeMs);
    QFETCH(bool, catchesUp);
    QFETCH(int, unanswered);

    Fixture f;
    f.answer(answers, delayMs);
    const QByteArray got = f.link.Transact(Read8);

    QCOMPARE(got, reply);
    QCOMPARE(f.port.written.size(), frames);
    for (const QByteArray &w : f.port.written)
        QCOMPARE(w, programFrame(Read8));
    QCOMPARE(f.link.NakCount, naks);
    QCOMPARE(f.statusTexts.size(), naks);
    if (naks)
        QCOMPARE(f.statusTexts.last(), QStringLiteral("Ошибок передачи:%1 CRC:%2").arg(naks).arg(f.link.CrcErrorCount));
    QVERIFY2(f.pump.now() <= maxTimeMs, qPrintable(QString::number(f.pump.now())));
    QCOMPARE(f.link.RingReadIndex == f.link.RingWriteIndex, catchesUp);
    const Link::TransactionReport &r = f.link.lastTransaction();
    QCOMPARE(r.frames, frames);
    QCOMPARE(r.negative, naks);
    QCOMPARE(r.unanswered, unanswered);
    QCOMPARE(r.refused(), naks == frames);
    QCOMPARE(r.replyLost(), unanswered > 0);
}

void tst_Transact::staleReplySkipped()
{
    Fixture f;
    // A reply with another code lies unread in front of the right one.
    f.port.inject(terminalFrame(9, QByteArray("stale")));
    f.answer({ terminalFrame(8, QByteArray::fromHex("E803")) });
    QCOMPARE(f.link.PendingReplies, 1);
    QCOMPARE(f.link.Transact(Read8), QByteArray::fromHex("E803"));
    QCOMPARE(f.port.written.size(), 1);
    QCOMPARE(f.link.RingReadIndex, 2);
    QCOMPARE(f.link.PendingReplies, 1); // two stored, one taken off per call
}

void tst_Transact::nakInBootloaderCountsThere()
{
    Fixture f;
    f.link.BootloaderMode = true;
    int bootErrors = 0;
    f.link.onBootloaderNak = [&] { ++bootErrors; };
    f.answer({ terminalFrame(255, {}, true), terminalFrame(0xF3, QByteArray(1, 0), true) });
    QCOMPARE(f.link.Transact(Commands::bootEnter()), QByteArray(1, 0));
    QCOMPARE(bootErrors, 1);
    QCOMPARE(f.link.NakCount, 1);
    QVERIFY(f.statusTexts.isEmpty());
    QCOMPARE(f.port.written.first(), QByteArray::fromHex("AA77AA77F3F3"));
}

void tst_Transact::notConnected()
{
    Fixture f;
    f.link.PortConnected = false;
    f.link.PendingReplies = 3;
    QCOMPARE(f.link.Transact(Read8), QByteArray());
    QVERIFY(f.port.written.isEmpty());
    QCOMPARE(f.link.PendingReplies, 3);
    QCOMPARE(f.pump.now(), 0);
}

void tst_Transact::portLostEndsAtOnce()
{
    Fixture f;
    f.port.device = [&](const QByteArray &) { f.pump.schedule(100, [&] { f.port.vanish(); }); };
    QCOMPARE(f.link.Transact(Read8), QByteArray());
    QCOMPARE(f.port.written.size(), 1);
    QVERIFY(f.pump.now() < 50 + 31 * 30 + 1);
}

void tst_Transact::nestedTransaction()
{
    Fixture f;
    // The terminal answers every request 40 ms later with its own code.
    f.port.device = [&](const QByteArray &frame) {
        const quint8 code = quint8(frame[4]);
        f.port.reply(terminalFrame(code, QByteArray(1, char(code))), 40);
    };
    QByteArray inner;
    // Something (a timer, a button) runs a transaction while the outer one waits.
    f.pump.schedule(60, [&] { inner = f.link.Transact(Commands::readParam(125)); });
    const QByteArray outer = f.link.Transact(Read8);
    QCOMPARE(inner, QByteArray(1, char(125)));
    QCOMPARE(outer, QByteArray(1, char(8)));
    QCOMPARE(f.port.written.value(0), programFrame(Read8));
    QCOMPARE(f.port.written.value(1), programFrame(Commands::readParam(125)));
}

void tst_Transact::lateReplySkippedByNextTransaction()
{
    Fixture f;
    // The first request is never answered; its reply comes after it gave up.
    f.answer({ QByteArray() });
    QCOMPARE(f.link.Transact(Read8), QByteArray());
    f.port.inject(terminalFrame(8, QByteArray::fromHex("0100")));
    f.answer({ terminalFrame(125, QByteArray("1.0")) });
    QCOMPARE(f.link.Transact(Commands::readParam(125)), QByteArray("1.0"));
}

void tst_Transact::takenReplyNeverTakenAgain()
{
    Fixture f;
    f.answer({ terminalFrame(8, QByteArray::fromHex("E803")) });
    QCOMPARE(f.link.Transact(Read8), QByteArray::fromHex("E803"));
    // From now on only replies to other requests come: the slot of the reply
    // taken above must not pass for the answer when the reader comes round.
    f.answer({ terminalFrame(9, QByteArray("x")) });
    QCOMPARE(f.link.Transact(Read8), QByteArray());
    QCOMPARE(f.port.written.size(), 1 + Link::MaxFrames);
    QVERIFY(!f.link.lastTransaction().answered);
}

void tst_Transact::replyOfAnEarlierRequestPassedOver_data()
{
    QTest::addColumn<QList<QByteArray>>("payloads"); // reaching the line in this order after the frame
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("stale");
    const QByteArray mine = QByteArray(1, 7) + "mine";
    const QByteArray earlier = QByteArray(1, 3) + "earlier";
    QTest::newRow("earlier reply first, then its own") << QList<QByteArray> { earlier, mine } << mine << 1 << 1;
    QTest::newRow("its own only") << QList<QByteArray> { mine } << mine << 1 << 0;
    // The earlier reply does not cut the wait short; the frame is sent again
    // only when its own reply has not come in the whole wait.
    QTest::newRow("earlier reply only") << QList<QByteArray> { earlier } << QByteArray() << Link::MaxFrames << Link::MaxFrames;
}

void tst_Transact::replyOfAnEarlierRequestPassedOver()
{
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(QByteArray, reply);
    QFETCH(int, frames);
    QFETCH(int, stale);
    Fixture f;
    f.port.device = [&](const QByteArray &) {
        int delay = 5;
        for (const QByteArray &p : payloads)
            f.port.reply(terminalFrame(8, p), delay += 100);
    };
    // The payload's first byte names what the reply answers; this request is number 7.
    const auto belongs = [](const QByteArray &p) { return !p.isEmpty() && p.at(0) == 7; };

    QCOMPARE(f.link.Transact(Read8, belongs), reply);
    QCOMPARE(f.port.written.size(), frames);
    QCOMPARE(f.link.lastTransaction().stale, stale);
    QCOMPARE(f.link.lastTransaction().unanswered, reply.isEmpty() ? frames : 0);
}

void tst_Transact::bootloaderTakesNoEarlierReply_data()
{
    QTest::addColumn<bool>("bootloader");
    QTest::addColumn<QByteArray>("early"); // bytes on the line before the frame goes out
    QTest::addColumn<int>("earlyAtMs"); // when they arrive, from the call; -1: stored before it
    QTest::addColumn<bool>("answered"); // the frame itself is answered, with 00
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("frames");

    const QByteArray earlier = terminalFrame(0xF0, QByteArray(1, 7), true);
    const QByteArray own(1, 0);
    // The bootloader's replies carry no block number: one left from an earlier
    // frame would acknowledge the next block.
    QTest::newRow("stored before the request") << true << earlier << -1 << true << own << 1;
    QTest::newRow("stored, the frame never answered") << true << earlier << -1 << false << QByteArray() << Link::MaxFrames;
    QTest::newRow("arrived during the pause before the frame") << true << earlier << 20 << true << own << 1;
    QTest::newRow("half a reply before the frame") << true << earlier.left(6) << -1 << true << own << 1;
    QTest::newRow("normal framing takes a stored reply")
        << false << terminalFrame(0xF0, QByteArray(1, 7)) << -1 << true << QByteArray(1, 7) << 1;
}

void tst_Transact::bootloaderTakesNoEarlierReply()
{
    QFETCH(bool, bootloader);
    QFETCH(QByteArray, early);
    QFETCH(int, earlyAtMs);
    QFETCH(bool, answered);
    QFETCH(QByteArray, reply);
    QFETCH(int, frames);

    Fixture f;
    f.link.BootloaderMode = bootloader;
    if (earlyAtMs < 0)
        f.port.inject(early);
    else
        f.pump.schedule(earlyAtMs, [&] { f.port.inject(early); });
    f.answer({ answered ? terminalFrame(0xF0, QByteArray(1, 0), bootloader) : QByteArray() });

    QCOMPARE(f.link.Transact(QByteArray::fromHex("f0021234")), reply);
    QCOMPARE(f.port.written.size(), frames);
    QCOMPARE(f.link.lastTransaction().unanswered, answered ? 0 : frames);
}

QTEST_GUILESS_MAIN(tst_Transact)
#include "tst_transact.moc"
