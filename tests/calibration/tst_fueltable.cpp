/*
 * Tests reading, writing and clearing a fuel table over a Link against a scripted fuel device.
 * Each Rig puts a VirtualPump under the link and a ScriptedPort, and the FuelDevice answers point
 * reads, point writes and level reads from scripts the test sets before calling the table. Read
 * tests check which points end up shown, how many request frames went out and which error names
 * the failure. Write tests check the bodies sent in order, the retries with their pauses, and the
 * read-back that follows every write.
 */
#include "ConnectLink.h"
#include "FuelDevice.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "calibration/FuelTable.h"
#include "link/Commands.h"
#include "link/Link.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(FuelDevice::Script)
Q_DECLARE_METATYPE(QList<FuelRow>)
Q_DECLARE_METATYPE(FuelTable::ReadFailure)

namespace {
// Declaration order sets construction order: the pump first, the device after the port it answers
// on, and the table after the link.
struct Rig
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    FuelDevice device { port };
    FuelTable table { link };

    Rig() { connectLink(link, port); }
};

// "adc=litres100 ..." of the points the table shows.
QString shown(const FuelTable &table)
{
    // Prints the points in order as adc=litresHundredths. An empty table gives an empty string,
    // which rows use to expect that nothing was kept.
    QStringList parts;
    for (const FuelPoint &p : table.tablePoints())
        parts << QStringLiteral("%1=%2").arg(p.adc).arg(p.litresHundredths);
    return parts.join(' ');
}

FuelDevice::Script points(std::initializer_list<QByteArray> replies)
{
    FuelDevice::Script s;
    for (const QByteArray &r : replies)
        s.append(r);
    return s;
}

FuelDevice::Script repeated(int n, const QByteArray &reply)
{
    // A script of n copies of the same reply.
    return FuelDevice::Script(n, reply);
}

// One-byte write replies. As writeRetries shows, Refused makes the table try again, and an empty
// reply counts the same way.
const QByteArray Accepted(1, '\0');
const QByteArray Refused(1, '\1');
} // namespace

class tst_FuelTable : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void readFailureNamesItsCause_data();
    void readFailureNamesItsCause();
    void lateReplyOfAnEarlierRunPassedOver();
    void readAsksFirstThenNext();
    void rereadForgetsOldPoints();
    void write_data();
    void write();
    void writeRefusesVolumeOutOfRange_data();
    void writeRefusesVolumeOutOfRange();
    void writeRetries_data();
    void writeRetries();
    void writeCheckedByReadingBack_data();
    void writeCheckedByReadingBack();
    void clear();
    void currentValues_data();
    void currentValues();
};

void tst_FuelTable::read_data()
{
    using P = FuelDevice;
    QTest::addColumn<FuelDevice::Script>("replies");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("error"); // empty: the whole table was read

    // Built from ReadWalks so the row follows the constant. readFailureNamesItsCause spells out
    // the same text with 8 written in.
    const QString lost = QStringLiteral("Таблица не прочитана: ответы терминала терялись при каждом из %1 чтений с первой точки.")
                             .arg(FuelTable::ReadWalks);
    const QString silent = QStringLiteral("Терминал не ответил на чтение таблицы.");
    // As shown() reveals, p0 prints as 100=1000, so the first argument lands in litresHundredths
    // and the second in adc. The rows use the third as a mark, where 2 is last and 3 is "no
    // point", and the fourth as the index.
    const QByteArray p0 = P::point(1000, 100, 0, 0);
    const QByteArray p1 = P::point(2000, 200, 1, 1);
    const QByteArray p2 = P::point(3000, 300, 2, 2);
    const QString three = "100=1000 200=2000 300=3000";

    // A "no point" reply to the first request ends the read at once, with an empty table and one
    // frame.
    QTest::newRow("state 3 first") << points({ P::point(0, 0, 3, 0) }) << "" << 1 << QString();
    QTest::newRow("three points, last marked on the third") << points({ p0, p1, p2 }) << three << 3 << QString();
    // The read stops after index 9 even without a last mark, and 65535 in both fields is kept as
    // is.
    QTest::newRow("ten points without an end mark")
        << points({ P::point(0, 10, 0, 0), P::point(1, 11, 0, 1), P::point(2, 12, 0, 2), P::point(3, 13, 0, 3),
               P::point(4, 14, 0, 4), P::point(5, 15, 0, 5), P::point(6, 16, 0, 6), P::point(7, 17, 0, 7), P::point(8, 18, 0, 8),
               P::point(65535, 65535, 1, 9) })
        << "10=0 11=1 12=2 13=3 14=4 15=5 16=6 17=7 18=8 65535=65535" << 10 << QString();
    // The first request starts at point 0: a reply naming another point
    // answered an earlier request, and the wait goes on.
    QTest::newRow("a later point to the first request, passed over")
        << points({ P::point(2000, 200, 0, 1), P::point(1000, 100, 2, 0) }) << "100=1000" << 2 << QString();
    // A table written with an empty last row ends in "no point" without a
    // point marked last: a walk that lost nothing on the way read it whole.
    QTest::newRow("no point right after the points, none marked last")
        << points({ p0, P::point(2000, 200, 1, 1), P::point(0, 0, 3, 2) }) << "100=1000 200=2000" << 3 << QString();
    // The first walk is point 0, a lost reply, point 1 and "no point", which takes 4 frames.
    // Because a reply was lost, the table walks again, and the clean second walk of 3 frames is
    // taken, 7 in all.
    QTest::newRow("a reply lost before the no point, read again") << points({ p0 }) + FuelDevice::Script { std::nullopt }
            + points({ P::point(2000, 200, 1, 1), P::point(0, 0, 3, 2), p0, P::point(2000, 200, 1, 1), P::point(0, 0, 3, 2) })
                                                                  << "100=1000 200=2000" << 7 << QString();
    // A reply lost after the terminal moved on leaves a gap: the read walks
    // the table again from its first point, and never shows a short table.
    QTest::newRow("a point never answered, then read again")
        << points({ p0 }) + P::silence() + points({ p0, p1, p2 }) << three << 1 + Link::MaxFrames + 3 << QString();
    // The next walk ends as soon as the gap is filled.
    QTest::newRow("a point skipped, filled by the next walk") << points({ p0, p2, p0, p1 }) << three << 4 << QString();
    // "No point" arrives at index 3 while index 2 was never seen, so the table walks again. The
    // second walk ends on p2's last mark, 3 + 3 frames.
    QTest::newRow("the end passed, read again")
        << points({ p0, p1, P::point(0, 0, 3, 3), p0, p1, p2 }) << three << 6 << QString();
    // Replies of earlier requests (the terminal moved on) are passed over.
    QTest::newRow("replies naming points already taken, passed over")
        << points({ p0, P::point(9999, 100, 1, 0), p0, p1, p2 }) << three << 5 << QString();
    // Point 2 arrives before point 1, then point 0 comes back with other contents. The table walks
    // again, 3 + 3 frames.
    QTest::newRow("a point told two ways, read again")
        << points({ p0, p2, P::point(9999, 100, 0, 0), p0, p1, p2 }) << three << 6 << QString();
    // Every walk gets point 0 and then Link::MaxFrames silent frames, so each of the ReadWalks
    // walks has a gap and the read fails as lost.
    FuelDevice::Script lostEveryTime;
    for (int walk = 0; walk < FuelTable::ReadWalks; ++walk)
        lostEveryTime += points({ p0 }) + P::silence();
    QTest::newRow("a point lost in every walk") << lostEveryTime << "" << FuelTable::ReadWalks * (1 + Link::MaxFrames) << lost;
    // A reply with index 12 is not taken. The link uses up its frames, and the failure reads as
    // silence.
    QTest::newRow("index above 9") << points({ p0, P::point(5000, 500, 0, 12) }) << "" << 2 + Link::MaxFrames << silent;
    // Five bytes are too short for a point, so this too counts as no answer.
    QTest::newRow("short reply") << points({ QByteArray::fromHex("e803640000") }) << "" << 1 + Link::MaxFrames << silent;
    // With no replies at all, the read sends exactly Link::MaxFrames frames.
    QTest::newRow("no answer at all") << FuelDevice::Script {} << "" << Link::MaxFrames << silent;
}

void tst_FuelTable::read()
{
    QFETCH(FuelDevice::Script, replies);
    QFETCH(QString, table);
    QFETCH(int, frames);
    QFETCH(QString, error);
    Rig rig;
    rig.device.pointReplies = replies;
    // Only the lost-in-every-walk failure also logs its error as a warning. ignoreMessage fails
    // the test if that warning is missing.
    if (error.startsWith(QStringLiteral("Таблица не прочитана")))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(error));

    QCOMPARE(rig.table.readPoints(), error.isEmpty());

    QCOMPARE(rig.table.readError(), error);
    QCOMPARE(shown(rig.table), table);
    QCOMPARE(rig.device.bodies.size(), frames);
}

void tst_FuelTable::readFailureNamesItsCause_data()
{
    using P = FuelDevice;
    using F = FuelTable::ReadFailure;
    QTest::addColumn<FuelDevice::Script>("replies");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<F>("failure");
    QTest::addColumn<QString>("error");
    const QByteArray p0 = P::point(1000, 100, 0, 0);
    QTest::newRow("silence") << FuelDevice::Script {} << 0 << F::Silent
                             << QStringLiteral("Терминал не ответил на чтение таблицы.");
    // Refusals are told apart from silence: Link::MaxFrames refusals give the Refused failure.
    QTest::newRow("refused every time") << FuelDevice::Script {} << Link::MaxFrames << F::Refused
                                        << QStringLiteral("Терминал отказал 11 раз: таблица не прочитана.");
    // Three refusals followed by an answer still read the table.
    QTest::newRow("refused, then answered") << points({ P::point(0, 0, 3, 0) }) << 3 << F::None << QString();
    FuelDevice::Script lostEveryTime;
    for (int walk = 0; walk < FuelTable::ReadWalks; ++walk)
        lostEveryTime += points({ p0 }) + P::silence();
    QTest::newRow("lost in every walk") << lostEveryTime << 0 << F::Lost
                                        << QStringLiteral("Таблица не прочитана: ответы терминала терялись при каждом из 8 "
                                                          "чтений с первой точки.");
}

void tst_FuelTable::readFailureNamesItsCause()
{
    QFETCH(FuelDevice::Script, replies);
    QFETCH(int, refusals);
    QFETCH(FuelTable::ReadFailure, failure);
    QFETCH(QString, error);
    Rig rig;
    rig.device.pointReplies = replies;
    rig.device.pointRefusals = refusals;
    if (failure == FuelTable::ReadFailure::Lost)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(error));

    QCOMPARE(rig.table.readPoints(), failure == FuelTable::ReadFailure::None);
    QCOMPARE(rig.table.readFailure(), failure);
    QCOMPARE(rig.table.readError(), error);
}

void tst_FuelTable::lateReplyOfAnEarlierRunPassedOver()
{
    Rig rig;
    rig.device.pointReplies = points({ FuelDevice::point(1000, 100, 0, 0), FuelDevice::point(2000, 200, 2, 1) });
    // The "no point" that ended the run before reaches the line after this
    // run has sent its first request, just before that request's reply.
    const std::function<void(const QByteArray &)> scripted = rig.port.device;
    // scripted is copied before the handler is replaced, so the wrapper calls the original rather
    // than itself. The stale "no point" with index 9 is injected once the first frame is written,
    // and the read must pass it over, keep both points and send two frames.
    rig.port.device = [&rig, scripted](const QByteArray &frame) {
        if (rig.port.written.size() == 1)
            rig.port.reply(terminalFrame(Commands::cmdReadFuelPoint, FuelDevice::point(0, 0, 3, 9)), 2);
        scripted(frame);
    };

    QVERIFY(rig.table.readPoints());
    QCOMPARE(shown(rig.table), QString("100=1000 200=2000"));
    QCOMPARE(rig.device.bodies.size(), 2);
}

void tst_FuelTable::readAsksFirstThenNext()
{
    Rig rig;
    // Two lost replies make the link resend the first request unchanged before point 0 arrives.
    rig.device.pointReplies = FuelDevice::Script(2, std::nullopt)
        + points({ FuelDevice::point(1, 2, 0, 0), FuelDevice::point(3, 4, 1, 1), FuelDevice::point(5, 6, 2, 2) });

    QVERIFY(rig.table.readPoints());

    QList<QByteArray> sent;
    for (const QByteArray &b : rig.device.bodies)
        sent << b.toHex(' ');
    // The link repeats the first request as it is; only the next request moves on.
    QCOMPARE(sent, (QList<QByteArray> { "14 01 00", "14 01 00", "14 01 00", "14 01 01", "14 01 01" }));
}

void tst_FuelTable::rereadForgetsOldPoints()
{
    Rig rig;
    rig.device.pointReplies = points({ FuelDevice::point(1000, 100, 0, 0), FuelDevice::point(2000, 200, 2, 1) });
    rig.table.readPoints();
    QCOMPARE(shown(rig.table), QString("100=1000 200=2000"));

    // A second read that finds only "no point" must empty the table, not keep the two points from
    // before.
    rig.device.pointReplies = points({ FuelDevice::point(0, 0, 3, 0) });
    rig.table.readPoints();
    QCOMPARE(shown(rig.table), QString());
}

void tst_FuelTable::write_data()
{
    QTest::addColumn<QList<FuelRow>>("rows");
    QTest::addColumn<QList<QByteArray>>("sent"); // hex bodies, in order

    // Rows are sent last row first. Worked: 2.0 l is 200 hundredths, 0x00C8, sent low byte first
    // as c8 00, and the ADC 200 is sent the same way.
    QTest::newRow("two rows: last first") << QList<FuelRow> { { 100, 1.0 }, { 200, 2.0 } }
                                          << QList<QByteArray> { "93 06 c8 00 c8 00 00 01", "93 06 64 00 64 00 02 00" };
    QTest::newRow("three rows") << QList<FuelRow> { { 100, 1.0 }, { 200, 2.0 },
        { 300, 3.0 } } << QList<QByteArray> { "93 06 2c 01 2c 01 00 02", "93 06 c8 00 c8 00 01 01", "93 06 64 00 64 00 02 00" };
    QTest::newRow("one row") << QList<FuelRow> { { 100, 1.0 } } << QList<QByteArray> { "93 06 64 00 64 00 02 00" };
    // A row with an empty field is not sent. An empty last row gives the same bodies as two rows.
    // A skipped middle row leaves the third row's body as in the three-row case.
    QTest::newRow("empty volume in the last row") << QList<FuelRow> { { 100, 1.0 }, { 200, 2.0 }, { 300, std::nullopt } }
                                                  << QList<QByteArray> { "93 06 c8 00 c8 00 01 01", "93 06 64 00 64 00 02 00" };
    QTest::newRow("empty ADC value in a middle row") << QList<FuelRow> { { 100, 1.0 }, { std::nullopt, 2.0 },
        { 300, 3.0 } } << QList<QByteArray> { "93 06 2c 01 2c 01 00 02", "93 06 64 00 64 00 02 00" };
    // Worked: 0.125 l is 12.5 hundredths and rounds to the even 12, 0x0c. 0.375 l is 37.5 and
    // rounds to 38, 0x26.
    QTest::newRow("0.125 l goes to the even neighbour")
        << QList<FuelRow> { { 1, 0.125 } } << QList<QByteArray> { "93 06 0c 00 01 00 02 00" };
    QTest::newRow("0.375 l goes to the even neighbour")
        << QList<FuelRow> { { 1, 0.375 } } << QList<QByteArray> { "93 06 26 00 01 00 02 00" };
    QTest::newRow("12.5 l") << QList<FuelRow> { { 1, 12.5 } } << QList<QByteArray> { "93 06 e2 04 01 00 02 00" };
    // 70000 is 0x11170, so only 0x1170 goes out, as 70 11.
    QTest::newRow("ADC 70000 sends its low 16 bits")
        << QList<FuelRow> { { 70000, 0.0 } } << QList<QByteArray> { "93 06 00 00 70 11 02 00" };
    // 655.35 l is 65535 hundredths, the most that 16 bits hold.
    QTest::newRow("655.35 l is the largest volume")
        << QList<FuelRow> { { 65535, 655.35 } } << QList<QByteArray> { "93 06 ff ff ff ff 02 00" };
    // No rows means no writes and, as write() checks, no read-back.
    QTest::newRow("no rows") << QList<FuelRow> {} << QList<QByteArray> {};
}

void tst_FuelTable::write()
{
    QFETCH(QList<FuelRow>, rows);
    QFETCH(QList<QByteArray>, sent);
    Rig rig;
    rig.device.keepsTable = true;

    QCOMPARE(rig.table.writePoints(rows), QString());

    QList<QByteArray> hex;
    for (const QByteArray &b : rig.device.bodies)
        hex << b.toHex(' ');
    QCOMPARE(hex.mid(0, sent.size()), sent);
    // Then the table is read back to check it, unless nothing was written.
    const QList<QByteArray> readBack = hex.mid(sent.size());
    QCOMPARE(readBack.isEmpty(), sent.isEmpty());
    if (!readBack.isEmpty())
        QCOMPARE(readBack.first(), QByteArray("14 01 00"));
    for (const QByteArray &b : readBack)
        QVERIFY2(b.startsWith("14 01"), b.constData());
}

void tst_FuelTable::writeRefusesVolumeOutOfRange_data()
{
    QTest::addColumn<QList<FuelRow>>("rows");
    QTest::addColumn<QString>("row");

    // One volume outside 0 to 655.35 l rejects the whole table before anything is sent. The error
    // names the row, counting from 1.
    QTest::newRow("655.36 l in row 2") << QList<FuelRow> { { 100, 1.0 }, { 200, 655.36 }, { 300, 3.0 } } << "Строка 2:";
    QTest::newRow("negative volume in row 1") << QList<FuelRow> { { 100, -0.01 }, { 200, 2.0 } } << "Строка 1:";
    QTest::newRow("huge volume in the last row") << QList<FuelRow> { { 100, 1.0 }, { 200, 2.0 }, { 300, 1e9 } } << "Строка 3:";
}

void tst_FuelTable::writeRefusesVolumeOutOfRange()
{
    QFETCH(QList<FuelRow>, rows);
    QFETCH(QString, row);
    Rig rig;

    const QString error = rig.table.writePoints(rows);

    QVERIFY2(error.startsWith(row), qPrintable(error));
    QVERIFY(rig.device.bodies.isEmpty()); // nothing is sent, not even the valid rows
}

void tst_FuelTable::writeRetries_data()
{
    QTest::addColumn<FuelDevice::Script>("replies");
    QTest::addColumn<int>("lastRowFrames");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("retryPauses");

    // A refused try is retried. Three refusals plus the accept give 4 frames of the last row, and
    // then the first row goes out once.
    QTest::newRow("refused three times") << repeated(3, Refused) << 4 << true << 3;
    QTest::newRow("empty reply counts as refused") << repeated(2, QByteArray()) << 3 << true << 2;
    QTest::newRow("refused 19 times") << repeated(19, Refused) << 20 << true << 19;
    // Twenty tries is the limit. The twentieth refusal fails the row, and only 19 retry pauses
    // come between the tries.
    QTest::newRow("refused 20 times") << repeated(20, Refused) << 20 << false << 19;
    // Silence uses Link::MaxFrames frames per try, so 20 tries send 20 × MaxFrames frames.
    QTest::newRow("never answered") << FuelDevice::Script(20 * Link::MaxFrames, std::nullopt) << 20 * Link::MaxFrames << false
                                    << 19;
}

void tst_FuelTable::writeRetries()
{
    QFETCH(FuelDevice::Script, replies);
    QFETCH(int, lastRowFrames);
    QFETCH(bool, accepted);
    QFETCH(int, retryPauses);
    Rig rig;
    rig.device.writeReplies = replies;
    rig.device.keepsTable = true;
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("given up after 20 tries"));

    const QString error = rig.table.writePoints({ { 100, 1.0 }, { 200, 2.0 } });

    const QList<QByteArray> sent = rig.device.bodiesWithCode(Commands::cmdWriteFuelPoint);
    QCOMPARE(sent.size(), lastRowFrames + (accepted ? 1 : 0));
    // Every try before the accept repeats the last row unchanged.
    for (int i = 0; i < lastRowFrames; ++i)
        QCOMPARE(sent[i].toHex(' '), QByteArray("93 06 c8 00 c8 00 00 01"));
    // Every frame has its own pause before it; a refused try adds the retry pause.
    QCOMPARE(rig.pump.pausedMs(),
        qint64(rig.device.bodies.size()) * Link::FramePauseMs + qint64(retryPauses) * FuelTable::RetryPauseMs);
    if (accepted) {
        QCOMPARE(error, QString());
        QCOMPARE(sent.last().toHex(' '), QByteArray("93 06 64 00 64 00 02 00"));
    } else {
        // The write stops at the failed row, and the user learns which one.
        QVERIFY2(error.startsWith("Строка 2:"), qPrintable(error));
    }
}

void tst_FuelTable::writeCheckedByReadingBack_data()
{
    using P = FuelDevice;
    QTest::addColumn<FuelDevice::Script>("readBack"); // before the terminal's own table
    QTest::addColumn<bool>("keepsTable");
    QTest::addColumn<int>("writes"); // point writes sent
    QTest::addColumn<int>("differing"); // tables read back that differed
    QTest::addColumn<QString>("error");

    const QByteArray firstOnly = P::point(100, 100, 2, 0); // a first row sent again starts a new table
    // With an empty read-back script, the device answers from its kept table, which matches, so
    // one round of two writes suffices.
    QTest::newRow("read back as written") << FuelDevice::Script {} << true << 2 << 0 << QString();
    // The first read-back sees only point 0 marked last, which differs from two rows. The table is
    // written a second time and then reads back matching.
    QTest::newRow("one point left, written again") << points({ firstOnly }) << true << 4 << 1 << QString();
    QTest::newRow("a value differs, written again")
        << points({ P::point(100, 100, 1, 0), P::point(201, 200, 2, 1) }) << true << 4 << 1 << QString();
    constexpr int Rounds = FuelTable::WriteRounds;
    // Each of the WriteRounds read-backs differs, so 2 × Rounds writes are sent and the error is
    // returned.
    QTest::newRow("differs every time") << FuelDevice::Script(Rounds, firstOnly) << true << 2 * Rounds << Rounds
                                        << QStringLiteral("Таблица в терминале не совпадает с записанной и после %1 записей.\n"
                                                          "Прочитайте таблицу, чтобы увидеть, что в нём осталось.")
                                               .arg(Rounds);
    // Without a kept table the read-back gets no answer, so the writes succeed but the check
    // fails.
    QTest::newRow("not answered when read back")
        << FuelDevice::Script {} << false << 2 << 0
        << QStringLiteral("Таблица записана, но прочитать её для проверки не удалось.\nТерминал не ответил на чтение таблицы.");
}

void tst_FuelTable::writeCheckedByReadingBack()
{
    QFETCH(FuelDevice::Script, readBack);
    QFETCH(bool, keepsTable);
    QFETCH(int, writes);
    QFETCH(int, differing);
    QFETCH(QString, error);
    Rig rig;
    rig.device.pointReplies = readBack;
    rig.device.keepsTable = keepsTable;
    // One "read back differs" warning is expected for each differing round.
    for (int i = 0; i < differing; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read back differs"));

    QCOMPARE(rig.table.writePoints({ { 100, 1.0 }, { 200, 2.0 } }), error);

    const QList<QByteArray> sent = rig.device.bodiesWithCode(Commands::cmdWriteFuelPoint);
    QCOMPARE(sent.size(), writes);
    // Each write is the whole table again, last row first.
    for (int i = 0; i < writes; ++i)
        QCOMPARE(sent[i].toHex(' '), QByteArray(i % 2 ? "93 06 64 00 64 00 02 00" : "93 06 c8 00 c8 00 00 01"));
    if (error.isEmpty())
        QCOMPARE(shown(rig.table), QString("100=100 200=200"));
}

void tst_FuelTable::clear()
{
    Rig rig;
    rig.device.pointReplies = points({ FuelDevice::point(1000, 100, 2, 0) });
    rig.table.readPoints();
    // std::nullopt means no reply to the clear frame.
    rig.device.writeReplies = { std::nullopt }; // the answer does not matter

    rig.table.clear();

    // Clear sends one write with zero volume and ADC and its own tail bytes, then empties the
    // shown table without reading it again.
    QCOMPARE(rig.device.bodies.last().toHex(' '), QByteArray("93 06 00 00 00 00 04 00"));
    QCOMPARE(shown(rig.table), QString());
}

void tst_FuelTable::currentValues_data()
{
    QTest::addColumn<FuelDevice::Script>("replies");
    QTest::addColumn<bool>("updated");
    QTest::addColumn<int>("fuel");
    QTest::addColumn<int>("adc");

    // Worked: d2 04 is 1234 and a0 0f is 4000, each sent low byte first.
    QTest::newRow("four bytes") << points({ QByteArray::fromHex("d204a00f") }) << true << 1234 << 4000;
    QTest::newRow("further bytes ignored") << points({ QByteArray::fromHex("ffffe803aabb") }) << true << 65535 << 1000;
    // Fewer than four bytes is not a reading. The 7 and 8 set beforehand stay, and false is
    // returned.
    QTest::newRow("three bytes keep the last reading") << points({ QByteArray::fromHex("d204a0") }) << false << 7 << 8;
    QTest::newRow("no answer keeps the last reading") << FuelDevice::Script {} << false << 7 << 8;
}

void tst_FuelTable::currentValues()
{
    QFETCH(FuelDevice::Script, replies);
    QFETCH(bool, updated);
    QFETCH(int, fuel);
    QFETCH(int, adc);
    Rig rig;
    // Nonzero starting values show whether a failed read left them alone.
    rig.table.CurrentFuel = 7;
    rig.table.CurrentAdc = 8;
    rig.device.levelReplies = replies;

    QCOMPARE(rig.table.readCurrentValues(), updated);

    // Every level read starts with the body 21 01, whatever the reply.
    QCOMPARE(rig.device.bodies.first().toHex(' '), QByteArray("21 01"));
    QCOMPARE(int(rig.table.CurrentFuel), fuel);
    QCOMPARE(int(rig.table.CurrentAdc), adc);
}

QTEST_GUILESS_MAIN(tst_FuelTable)
#include "tst_fueltable.moc"
