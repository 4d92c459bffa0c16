/*
 * Drives Bootloader::run against a BootRig, whose fake device answers each frame from a per-code
 * script and keeps every frame with its time and the image it stores, while the rig collects
 * errors, questions, status lines and progress reports. Each test writes an Intel HEX text through
 * rig.file, runs it, then checks the RunResult, the frame codes from codesFrom(0), and what
 * close() adds afterwards. The data-driven slots vary the device's answers to the entry request,
 * the text after the end record, the moment a stop arrives, or a defect in the file. Stops and
 * port losses are scheduled on rig.pump, and times are read from its clock.
 */
#include "BootRig.h"
#include "HexImageText.h"

#include <QtTest>

using Answer = FakeBootDevice::Answer;
using RunResult = Bootloader::RunResult;
// Registers RunResult as a metatype so it can be a QTest data column, as in imageQuestions_data.
Q_DECLARE_METATYPE(RunResult)

namespace {
const QByteArray DataRecord = BootRig::DataRecord;
const QByteArray DataBytes = BootRig::DataBytes;
const QByteArray Eof = ":00000001FF\n";
// The 16 bytes right after DataRecord's.
const QByteArray NextRecord = ":10011000214601360121470136007EFE09D2190130";

// n data records of 16 bytes each, every byte different from its neighbours.
QByteArray dataRecords(int n)
{
    // Each line is a length of 0x10, a four-digit address 0x1000 + 16·i and type 00, then the
    // bytes (16·i + b) & 0xFF, passed to HexImageText::record and ended with CR LF. For i = 2 the
    // address is 1020 and the bytes run 20 to 2f. right(4) keeps only the low four digits, so
    // addresses wrap once i reaches 4096.
    QByteArray text;
    for (int i = 0; i < n; ++i) {
        QByteArray hex
            = QByteArray::number(0x10, 16) + QByteArray::number(0x1000 + i * 16, 16).right(4).rightJustified(4, '0') + "00";
        for (int b = 0; b < 16; ++b)
            hex += QByteArray::number((i * 16 + b) & 0xFF, 16).rightJustified(2, '0');
        text += HexImageText::record(hex) + "\r\n";
    }
    return text;
}

using Rig = BootRig;
constexpr int F0 = BootRig::F0;
constexpr int F1 = BootRig::F1;
constexpr int F2 = BootRig::F2;
constexpr int F3 = BootRig::F3;
} // namespace

class tst_Bootloader : public QObject
{
    Q_OBJECT
private slots:
    void wholeRunOnTheWire();
    void switchNotAnswered();
    void entryFails_data();
    void entryFails();
    void whatFollowsTheEndIsNotSent_data();
    void whatFollowsTheEndIsNotSent();
    void stopLeavesTheTerminalInItsBootloader_data();
    void stopLeavesTheTerminalInItsBootloader();
    void portLostMidRun();
    void imageQuestions_data();
    void imageQuestions();
    void refusedImageSendsNothing_data();
    void refusedImageSendsNothing();
    void realSizeImage();
};

void tst_Bootloader::wholeRunOnTheWire()
{
    Rig rig;
    // Counts left over from before the run; the zeros checked at the end show that the run resets
    // them.
    rig.link.NakCount = 4;
    rig.link.CrcErrorCount = 2;
    // Five lines: a comment, a type 02 record, DataRecord, a type 04 record with payload 0800, and
    // the end record. The progress totals count all 5 lines, and 18 bytes = DataRecord's 16 + the
    // 2 of 0800.
    const QString path = rig.file("; build 77\r\n:020000021000EC\r\n" + DataRecord + "\r\n:020000040800F2\r\n:00000001FF\r\n");

    QCOMPARE(rig.boot.run(path), RunResult::Finished);
    // The terminal stays marked as in its bootloader after a finished run until close() is called.
    QVERIFY(rig.link.BootloaderMode);
    rig.boot.close();
    QVERIFY(!rig.link.BootloaderMode);

    // Seven writes: the bootloader request first, then one per frame. close() must add none, which
    // the size check below relies on.
    const QList<QByteArray> expected {
        QByteArray::fromHex("0d0a2a3e7e01017e"),
        QByteArray::fromHex("aa77aa77f3f3"),
        QByteArray::fromHex("aa77aa77f010214601360121470136007efe09d21901a3"),
        QByteArray::fromHex("aa77aa77f0020800fa"),
        QByteArray::fromHex("aa77aa77f000f0"),
        QByteArray::fromHex("aa77aa77f1f1"),
        QByteArray::fromHex("aa77aa77f2f2"),
    };
    QCOMPARE(rig.port.written.size(), expected.size()); // closing sends nothing more
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(rig.port.written[i].toHex(' '), expected[i].toHex(' '));
    // The device keeps DataBytes followed by 0800; nothing from the type 02 record reaches its
    // image.
    QCOMPARE(rig.device.image, DataBytes + QByteArray::fromHex("0800"));

    // The named waits: 500 ms before the framing switch, 2000 ms after entry
    // (each frame also carries its own 50 ms pause).
    const auto &f = rig.device.frames;
    // 550 = the 500 ms wait + the 50 ms frame pause; the 600 bound leaves under 50 ms for the
    // exchange itself. The same holds for 2050 = 2000 + 50 on the next line.
    QVERIFY2(f[1].at - f[0].at >= 550 && f[1].at - f[0].at < 600, qPrintable(QString::number(f[1].at - f[0].at)));
    QVERIFY2(f[2].at - f[1].at >= 2050 && f[2].at - f[1].at < 2100, qPrintable(QString::number(f[2].at - f[1].at)));

    // One status line only, and it shows zero transfer and CRC errors despite the counts set at
    // the start.
    QCOMPARE(rig.status, QStringList { QStringLiteral("Ошибок передачи:0 CRC:0") });
    QCOMPARE(rig.link.NakCount, 0);
    QCOMPARE(rig.boot.ErrCnt, 0);
    QVERIFY(rig.errors.isEmpty());
    // The last report shows every line and byte done and no time left.
    const Bootloader::Progress last = rig.progress.constLast();
    QCOMPARE(last.linesDone, 5);
    QCOMPARE(last.linesTotal, 5);
    QCOMPARE(last.bytesSent, 18);
    QCOMPARE(last.bytesTotal, 18);
    QCOMPARE(last.msLeft, 0);
}

void tst_Bootloader::switchNotAnswered()
{
    Rig rig;
    rig.device.answerSwitch = false;
    // With the switch unanswered, the request goes out Link::MaxFrames times, and the run still
    // proceeds to the entry frame and finishes.
    QCOMPARE(rig.boot.run(rig.file(DataRecord + "\n" + Eof)), RunResult::Finished);
    // The request is repeated like any other, its reply is never relied on.
    QCOMPARE(rig.codesFrom(0), (QList<int>(Link::MaxFrames, Commands::cmdBootloader) << F3 << F0 << F0 << F1 << F2));
    // Even the last frame goes out with boot framing, so the framing switch does not wait for the
    // device's reply.
    QVERIFY(rig.device.frames.constLast().bootFraming);
}

void tst_Bootloader::entryFails_data()
{
    // One answer is used for each F3 frame sent, so the list length sets how many entry frames the
    // test expects.
    QTest::addColumn<QList<Answer>>("answers"); // to the entry request of the run
    QTest::addColumn<bool>("connected");

    // Silent and Nak rows repeat the entry MaxFrames times; Refuse and Empty end it after one
    // frame; with the port down no frame is sent at all.
    QTest::newRow("no reply") << QList<Answer>(Link::MaxFrames, Answer::Silent) << true;
    QTest::newRow("refused") << QList<Answer> { Answer::Refuse } << true;
    QTest::newRow("empty reply") << QList<Answer> { Answer::Empty } << true;
    QTest::newRow("NAKs only") << QList<Answer>(Link::MaxFrames, Answer::Nak) << true;
    QTest::newRow("link down") << QList<Answer> {} << false;
}

void tst_Bootloader::entryFails()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, connected);

    Rig rig;
    rig.device.script[F3] = answers;
    rig.link.PortConnected = connected;
    QCOMPARE(rig.boot.run(rig.file(DataRecord + "\n")), RunResult::EnterFailed);

    QCOMPARE(rig.errors, QStringList { QStringLiteral("Ошибка перехода в режим bootloaderа!") });
    // Expected codes are the request plus one F3 per scripted answer; for "refused" that is
    // {cmdBootloader, F3}, and for "link down" the list is empty.
    QCOMPARE(
        rig.codesFrom(0), connected ? QList<int> { Commands::cmdBootloader } + QList<int>(answers.size(), F3) : QList<int> {});
    // No image was started: closing tells the bootloader to leave, back to the firmware.
    rig.boot.close();
    // After a failed entry, close() sends exactly one F2 when the link is up and nothing when it
    // is down.
    QCOMPARE(rig.codesFrom(0).count(F2), connected ? 1 : 0);
}

void tst_Bootloader::whatFollowsTheEndIsNotSent_data()
{
    QTest::addColumn<QByteArray>("tail"); // after the end-of-file record

    QTest::newRow("empty line") << QByteArray("\n");
    QTest::newRow("CR LF empty lines") << QByteArray("\r\n\r\n");
    QTest::newRow("DOS end-of-file byte") << QByteArray("\x1A");
    QTest::newRow("DOS end-of-file byte on its own line") << QByteArray("\r\n\x1A\r\n");
    // A lone ':' after the end record is ignored here, while the same line before it refuses the
    // file in refusedImageSendsNothing.
    QTest::newRow("notes") << QByteArray("\n; built by the release job\n:\n");
}

void tst_Bootloader::whatFollowsTheEndIsNotSent()
{
    QFETCH(QByteArray, tail);
    Rig rig;
    // Three F0 frames go out, for DataRecord, NextRecord and the end record; the tail adds no
    // frame and leaves linesTotal at 3.
    QCOMPARE(rig.boot.run(rig.file(DataRecord + "\n" + NextRecord + "\n" + Eof + tail)), RunResult::Finished);
    QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join('|')));
    QVERIFY(rig.questions.isEmpty());
    QCOMPARE(rig.codesFrom(0), (QList<int> { Commands::cmdBootloader, F3, F0, F0, F0, F1, F2 }));
    QCOMPARE(rig.progress.constLast().linesTotal, 3);
    // A finished run reports the terminal back in its firmware.
    QCOMPARE(rig.boot.terminalState(), Bootloader::TerminalState::Firmware);
}

void tst_Bootloader::stopLeavesTheTerminalInItsBootloader_data()
{
    // Frames are counted from 0: frame 0 is the bootloader request, frame 1 the F3 entry, frame 2
    // the first line.
    QTest::addColumn<int>("atFrame"); // the run's frame during whose wait the stop comes
    QTest::addColumn<int>("afterMs"); // that long after the frame went out
    QTest::addColumn<QList<int>>("sent");

    const int Switch = Commands::cmdBootloader;
    // "entering" stops 1 ms after F3 and "waiting after entry" 1000 ms into the wait that follows
    // it; both leave only the request and F3 sent.
    QTest::newRow("entering") << 1 << 1 << QList<int> { Switch, F3 };
    QTest::newRow("waiting after entry") << 1 << 1000 << QList<int> { Switch, F3 };
    QTest::newRow("first line") << 2 << 1 << QList<int> { Switch, F3, F0 };
    QTest::newRow("third line") << 4 << 1 << QList<int> { Switch, F3, F0, F0, F0 };
}

void tst_Bootloader::stopLeavesTheTerminalInItsBootloader()
{
    QFETCH(int, atFrame);
    QFETCH(int, afterMs);
    QFETCH(QList<int>, sent);

    Rig rig;
    int seen = 0;
    // seen counts every frame; when it reaches atFrame, exit() is scheduled afterMs later on the
    // pump, which stops the run while it waits.
    rig.device.onFrame = [&](const FakeBootDevice::Frame &) {
        if (seen++ == atFrame)
            rig.pump.schedule(afterMs, [&] { rig.boot.exit(); });
    };
    // Six records plus the end record give enough frames for the latest stop, at frame 4, to land
    // before the image ends.
    QCOMPARE(rig.boot.run(rig.file(dataRecords(6) + Eof)), RunResult::Stopped);
    // Closing a partial image would let the terminal start it: neither F1
    // nor F2, and the bootloader waits for a new attempt.
    QCOMPARE(rig.codesFrom(0), sent);
    // The terminal counts as erased even when the stop came during the entry wait.
    QCOMPARE(rig.boot.terminalState(), Bootloader::TerminalState::Erased);
    rig.boot.close();
    // close() after a stop sends nothing, no F2, yet it still clears BootloaderMode.
    QCOMPARE(rig.codesFrom(0), sent);
    QVERIFY(!rig.link.BootloaderMode);
    QVERIFY(rig.errors.isEmpty());
}

void tst_Bootloader::portLostMidRun()
{
    Rig rig;
    // lostAt stays -1 until the port vanishes; it guards the scheduling and records the time of
    // the loss for the final bound.
    qint64 lostAt = -1;
    qsizetype framesAtLoss = 0;
    rig.device.onFrame = [&](const FakeBootDevice::Frame &) {
        // The loss is scheduled 2 ms after the frame that brings the F0 count to 4, while that
        // block waits for its reply.
        if (rig.device.count(F0) == 4 && lostAt < 0)
            rig.pump.schedule(2, [&] {
                lostAt = rig.pump.now();
                framesAtLoss = rig.device.frames.size();
                rig.port.vanish();
            });
    };
    // Ten records with no end record; the run ends with PortLost before reaching the end.
    QCOMPARE(rig.boot.run(rig.file(dataRecords(10))), RunResult::PortLost);

    QCOMPARE(rig.errors,
        QStringList { QStringLiteral("Связь с терминалом потеряна, прошивка не закончена.\n"
                                     "Терминал остался в режиме загрузчика: загрузите прошивку снова") });
    // No frame is sent after the loss.
    QCOMPARE(rig.device.frames.size(), framesAtLoss);
    QCOMPARE(rig.codesFrom(0), (QList<int> { Commands::cmdBootloader, F3, F0, F0, F0, F0 }));
    // A lost port is not counted as a block error.
    QCOMPARE(rig.boot.ErrCnt, 0);
    // The block in flight waits out its one attempt; nothing is retried after that.
    QVERIFY2(rig.pump.now() - lostAt < 1500, qPrintable(QString::number(rig.pump.now() - lostAt)));
}

void tst_Bootloader::imageQuestions_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<RunResult>("result");
    QTest::addColumn<QList<int>>("sent");

    const int Switch = Commands::cmdBootloader;
    // badSum differs from NextRecord only in its last checksum digit, 31 instead of 30.
    const QByteArray badSum = ":10011000214601360121470136007EFE09D2190131\n";
    const QString sumQuestion = QStringLiteral("Контрольная сумма строки 2 неверна. Продолжить?");
    // Declining gives Refused with nothing sent, not even the bootloader request; accepting sends
    // the bad line like any other, so three F0 frames follow.
    QTest::newRow("bad checksum, no") << (DataRecord + "\n" + badSum + Eof) << sumQuestion << false << RunResult::Refused
                                      << QList<int> {};
    QTest::newRow("bad checksum, yes") << (DataRecord + "\n" + badSum + Eof) << sumQuestion << true << RunResult::Finished
                                       << QList<int> { Switch, F3, F0, F0, F0, F1, F2 };
    // A file cut short at a line boundary: default No, and nothing erased for it.
    const QString endQuestion = QStringLiteral("Файл прошивки не заканчивается записью конца файла. Продолжить?");
    QTest::newRow("no end-of-file record, no")
        << (DataRecord + "\n" + NextRecord + "\n") << endQuestion << false << RunResult::Refused << QList<int> {};
    // Without the end record only two F0 frames go out before F1 and F2.
    QTest::newRow("no end-of-file record, yes") << (DataRecord + "\n" + NextRecord + "\n") << endQuestion << true
                                                << RunResult::Finished << QList<int> { Switch, F3, F0, F0, F1, F2 };
    // The bootloader places blocks one after the other: a hole moves every byte after it.
    const QByteArray gap = DataRecord + "\n" + HexImageText::record("1001400000112233445566778899AABBCCDDEEFF") + "\n" + Eof;
    const QString gapQuestion = QStringLiteral("Между записями данных разрыв перед строкой 2: нет данных с 0x0110 по 0x013F.");
    QTest::newRow("gap, no") << gap << gapQuestion << false << RunResult::Refused << QList<int> {};
    QTest::newRow("gap, yes") << gap << gapQuestion << true << RunResult::Finished
                              << QList<int> { Switch, F3, F0, F0, F0, F1, F2 };
}

void tst_Bootloader::imageQuestions()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, question);
    QFETCH(bool, answer);
    QFETCH(RunResult, result);
    QFETCH(QList<int>, sent);

    Rig rig;
    // The value the rig returns to the question the run asks.
    rig.answer = answer;
    QCOMPARE(rig.boot.run(rig.file(image)), result);
    // Each of these images raises exactly one question.
    QCOMPARE(rig.questions.size(), 1);
    // startsWith lets the question go on past the quoted part.
    QVERIFY2(rig.questions[0].startsWith(question), qPrintable(rig.questions[0]));
    QCOMPARE(rig.codesFrom(0), sent);
}

void tst_Bootloader::refusedImageSendsNothing_data()
{
    // An empty image means the run gets a path that is never created.
    QTest::addColumn<QByteArray>("image"); // empty: no file at all
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << QByteArray() << QStringLiteral("Файл прошивки не найден");
    // The ZZ in the data field is reported with its line and field name.
    QTest::newRow("data not hex") << (DataRecord + "\n:02000000ZZ00FE\n")
                                  << QStringLiteral("Файл прошивки повреждён, ничего не отправлено.\nСтрока 2: поле «данные»");
    QTest::newRow("short record") << (DataRecord + "\n" + DataRecord.left(20) + "\n" + DataRecord
        + "\n") << QStringLiteral("Файл прошивки повреждён, ничего не отправлено.\nСтрока 2: запись обрывается");
    // The entry of a run starts a new image: never for a file without one.
    const QString noImage = QStringLiteral("В файле нет образа прошивки Intel HEX, ничего не отправлено.\n");
    QTest::newRow("empty file") << QByteArray("\n") << noImage + "Файл пуст.";
    QTest::newRow("comments only") << QByteArray("; firmware\r\n; nothing here\r\n") << noImage + "Ни одна строка";
    QTest::newRow("type 2 only") << QByteArray(":020000021000EC\n:020000022000DC\n")
                                 << noImage + "В нём нет ни одной записи данных";
    QTest::newRow("end-of-file record only") << Eof << noImage + "В нём нет ни одной записи данных";
    // The transfer would end there, with the terminal's firmware erased.
    const QString damaged = QStringLiteral("Файл прошивки повреждён, ничего не отправлено.\n");
    QTest::newRow("empty line before the end-of-file record")
        << (DataRecord + "\n\n" + Eof) << damaged + "Строка 2 пустая или из одного символа";
    QTest::newRow("one character between records")
        << (DataRecord + "\n:\n" + NextRecord + "\n" + Eof) << damaged + "Строка 2 пустая или из одного символа";
    // The literal holds zero bytes, so its length, 8, is passed explicitly; without it the
    // QByteArray would end at the first zero.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE:\0"
                                          "1\0"
                                          "0\0",
        8) << noImage + "Текст записан в кодировке UTF-16";
}

void tst_Bootloader::refusedImageSendsNothing()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, message);

    Rig rig;
    // none.hex is never written, so the run finds no file.
    const QString path = image.isEmpty() ? rig.dir.filePath(QStringLiteral("none.hex")) : rig.file(image);
    QCOMPARE(rig.boot.run(path), RunResult::Refused);
    QCOMPARE(rig.errors.size(), 1);
    QVERIFY2(rig.errors[0].startsWith(message), qPrintable(rig.errors[0]));
    rig.boot.close();
    // Nothing was started, so neither the run nor close() sends a frame.
    QVERIFY(rig.device.frames.isEmpty());
    QCOMPARE(rig.status.size(), 1); // the counts are reset before the image is looked at
}

void tst_Bootloader::realSizeImage()
{
    // 64 KB in 16-byte records with random contents, as a linker writes them.
    const HexImageText image = HexImageText::random(65536, 16, 7);
    Rig rig;
    // A 64 KB image runs to the end with no questions or errors standing in the way.
    QCOMPARE(rig.boot.run(rig.file(image.text)), RunResult::Finished);
    // The device keeps exactly the image's block data, in order.
    QCOMPARE(rig.device.image, image.blockData);
    // Two bytes are sent beyond the 65536 of data.
    QCOMPARE(rig.progress.constLast().bytesSent, 2 + 65536);

    // Equal blocks take equal time, so halfway the estimate is the time spent so far.
    const Bootloader::Progress half = rig.progress[2049];
    // At this index the list position matches linesDone, so the report is taken halfway through
    // the lines.
    QCOMPARE(half.linesDone, 2049);
    // Two consecutive frames well after the entry wait give the time one block takes.
    const qint64 perBlock = rig.device.frames[10].at - rig.device.frames[9].at;
    // About 2049 lines remain, so msLeft should be near 2049 × perBlock; the tolerance allows two
    // blocks either way.
    QVERIFY2(qAbs(half.msLeft - 2049 * perBlock) <= 2 * perBlock, qPrintable(QString::number(half.msLeft)));
}

QTEST_GUILESS_MAIN(tst_Bootloader)
#include "tst_bootloader.moc"
