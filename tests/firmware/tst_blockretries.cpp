// A block sent again: safe after a refusal or a negative reply, which mean the
// block was not taken; after a frame whose reply did not come the terminal
// may hold the block twice, so the image starts again from F3.
#include "BootRig.h"

#include <QtTest>

using Answer = FakeBootDevice::Answer;
using RunResult = Bootloader::RunResult;
Q_DECLARE_METATYPE(RunResult)

namespace {
const QByteArray DataRecord = BootRig::DataRecord;
const QByteArray DataBytes = BootRig::DataBytes;
constexpr int F0 = BootRig::F0;
constexpr int F1 = BootRig::F1;
constexpr int F2 = BootRig::F2;
constexpr int F3 = BootRig::F3;
} // namespace

class tst_BlockRetries : public QObject
{
    Q_OBJECT
private slots:
    void blockRetries_data();
    void blockRetries();
    void newImageIsReported();
};

void tst_BlockRetries::blockRetries_data()
{
    QTest::addColumn<QList<Answer>>("answers"); // to the blocks, in order
    QTest::addColumn<int>("errCnt");
    QTest::addColumn<int>("blockFrames");
    QTest::addColumn<int>("resent"); // frames sent again, inside Transact too
    QTest::addColumn<int>("imageStarts");
    QTest::addColumn<RunResult>("result");

    using A = Answer;
    constexpr RunResult Done = RunResult::Finished;
    // A refusal or a negative reply means the block was not taken: it is sent again.
    QTest::newRow("accepted at once") << QList<A> {} << 0 << 2 << 0 << 1 << Done;
    QTest::newRow("NAKed once") << QList<A> { A::Nak } << 1 << 3 << 1 << 1 << Done;
    QTest::newRow("refused once") << QList<A> { A::Refuse } << 1 << 3 << 1 << 1 << Done;
    QTest::newRow("empty reply once") << QList<A> { A::Empty } << 1 << 3 << 1 << 1 << Done;
    QTest::newRow("refused twice") << QList<A> { A::Refuse, A::Refuse } << 2 << 4 << 2 << 1 << Done;
    QTest::newRow("NAKed, then refused") << QList<A> { A::Nak, A::Refuse } << 2 << 4 << 2 << 1 << Done;
    QTest::newRow("refused every time") << QList<A>(Bootloader::BlockAttempts, A::Refuse) << 10 << 11 << 10 << 1
                                        << RunResult::BlockFailed;
    QTest::newRow("NAKed every time") << QList<A>(Bootloader::BlockAttempts * Link::MaxFrames, A::Nak)
                                      << Bootloader::BlockAttempts * Link::MaxFrames + 10 << 121 << 120 << 1
                                      << RunResult::BlockFailed;
    // No reply: the terminal may have taken the block, so the frame sent again
    // may store it twice. The image starts again with F3.
    QTest::newRow("request lost once") << QList<A> { A::Silent } << 1 << 4 << 1 << 2 << Done;
    QTest::newRow("reply lost once") << QList<A> { A::Lost } << 1 << 4 << 1 << 2 << Done;
    QTest::newRow("reply late once") << QList<A> { A::Late } << 1 << 4 << 1 << 2 << Done;
    QTest::newRow("reply lost, then the block refused") << QList<A> { A::Lost, A::Refuse } << 1 << 4 << 1 << 2 << Done;
    QTest::newRow("reply lost in the second image too") << QList<A> { A::Lost, A::Ok, A::Lost } << 2 << 6 << 2 << 3 << Done;
    QTest::newRow("reply lost in every image")
        << QList<A> { A::Lost, A::Ok, A::Lost, A::Ok, A::Lost, A::Ok } << 3 << 6 << 3 << 3 << RunResult::ReplyLost;
    QTest::newRow("never answered") << QList<A>(3 * Link::MaxFrames, A::Silent) << 3 * (Link::MaxFrames - 1)
                                    << 3 * Link::MaxFrames << 3 * (Link::MaxFrames - 1) << 3 << RunResult::ReplyLost;
}

void tst_BlockRetries::blockRetries()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(int, errCnt);
    QFETCH(int, blockFrames);
    QFETCH(int, resent);
    QFETCH(int, imageStarts);
    QFETCH(RunResult, result);

    BootRig rig;
    rig.device.script[F0] = answers;
    QCOMPARE(rig.boot.run(rig.file(DataRecord + "\n:00000001FF\n")), result);

    QCOMPARE(rig.boot.ErrCnt, errCnt);
    QCOMPARE(rig.shownErrCnt.constLast(), errCnt); // what lerrCnt shows once the line ends
    QCOMPARE(rig.device.count(F0), blockFrames);
    QCOMPARE(rig.device.count(F3), imageStarts);
    QCOMPARE(rig.boot.counts().imageStarts, imageStarts);
    QCOMPARE(rig.boot.counts().framesResent, resent);
    // Negative replies raise the run's count, not the status bar.
    QCOMPARE(rig.status.size(), 1);
    // Only a whole image is closed; otherwise the terminal waits in its bootloader.
    const bool whole = result == RunResult::Finished;
    QCOMPARE(rig.device.count(F1) + rig.device.count(F2), whole ? 2 : 0);
    QCOMPARE(rig.boot.terminalState(), whole ? Bootloader::TerminalState::Firmware : Bootloader::TerminalState::Erased);
    const QString left = QStringLiteral("\nТерминал остался в режиме загрузчика: загрузите прошивку снова");
    QStringList errors;
    if (result == RunResult::BlockFailed)
        errors << QStringLiteral("Ошибка прошивки!") + left;
    if (result == RunResult::ReplyLost)
        errors << QStringLiteral("Прошивка не загружена: ответ терминала на строку 1 потерян.") + left;
    QCOMPARE(rig.errors, errors);
    // What the terminal keeps is the image exactly, or the run did not succeed.
    if (result == RunResult::Finished)
        QCOMPARE(rig.device.image.toHex(' '), DataBytes.toHex(' '));
}

void tst_BlockRetries::newImageIsReported()
{
    BootRig rig;
    rig.device.script[F0] = { Answer::Ok, Answer::Lost };
    QList<std::pair<int, int>> restarts;
    rig.boot.onImageRestart = [&](int lineNo, int imageStart) { restarts.append({ lineNo, imageStart }); };
    QCOMPARE(rig.boot.run(rig.file(DataRecord + "\n" + DataRecord + "\n:00000001FF\n")), RunResult::Finished);

    QCOMPARE(restarts, (QList<std::pair<int, int>> { { 2, 2 } })); // the second line's reply was lost
    // The progress starts again with the image, and says which image it is.
    QList<std::pair<int, int>> shown; // lines done, image
    for (const Bootloader::Progress &p : rig.progress)
        shown.append({ p.linesDone, p.imageStart });
    QCOMPARE(shown, (QList<std::pair<int, int>> { { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 } }));
    QCOMPARE(rig.progress.constLast().bytesSent, 2 * DataBytes.size());
    QCOMPARE(rig.device.image, DataBytes + DataBytes);
}

QTEST_GUILESS_MAIN(tst_BlockRetries)
#include "tst_blockretries.moc"
