// flash against the simulated terminal: the image arrives byte for byte in
// the window's order of requests, the progress bar goes to stderr, and an
// image that is damaged, declined or refused by the terminal fails.
#include "CliBench.h"
#include "CliScratch.h"

#include "HexImageText.h"
#include "link/Commands.h"

#include <QtTest>

#include <csignal>

// Each test runs the command line through a CliBench, whose simulated terminal's bootloader,
// recorded requests, stdout and stderr are then checked.
class tst_CliFlash : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void imageReachesTheTerminal();
    void imageQuestionAskedOnTheConsole_data();
    void imageQuestionAskedOnTheConsole();
    void imageEndsAtItsEndOfFileRecord_data();
    void imageEndsAtItsEndOfFileRecord();
    void gappedImageIsAskedAbout_data();
    void gappedImageIsAskedAbout();
    void badImageSendsNothing_data();
    void badImageSendsNothing();
    void terminalThatRefusesExitsOne_data();
    void terminalThatRefusesExitsOne();
    void stopLeavesTheTerminalInItsBootloader_data();
    void stopLeavesTheTerminalInItsBootloader();
    void faultyLineNeverLoadsAnotherImage_data();
    void faultyLineNeverLoadsAnotherImage();

private:
    // Recreated by init() before every test function, so the files one test writes are never seen
    // by the next.
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliFlash::init()
{
    // QtTest calls init() before each test function and before each data row, so every row starts
    // from a new scratch folder whose default file is fw.hex.
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("fw.hex"));
}

void tst_CliFlash::imageReachesTheTerminal()
{
    // The records count of this image sets how many F0 block requests the check below expects.
    const HexImageText image = HexImageText::random(1024, 16, 5);
    CliBench b;
    QCOMPARE(b.run(m_scratch->args({ "flash", m_scratch->file(image.text) })), 0);
    QVERIFY(b.sim.bootloader().image() == image.blockData);
    QVERIFY(b.sim.bootloader().imageDone());
    QVERIFY(!b.sim.bootloader().active());

    // The window's order: 7E, the switch, F3 once, one F0 block a record
    // (the end record too), F1, F2.
    const QStringList r = b.requests();
    QCOMPARE(r.mid(0, 2), QStringList({ "7e 01 01", "f3" }));
    // The two leading requests, one F0 block per record including the end record, then F1 and F2.
    // A missing or repeated block changes the count.
    QCOMPARE(r.size(), 2 + image.records + 2);
    QCOMPARE(r.mid(r.size() - 2), QStringList({ "f1", "f2" }));
    for (const QString &block : r.mid(2, r.size() - 4))
        QVERIFY2(block.startsWith("f0 "), qPrintable(block));

    // The bar, redrawn in place, ends at every byte of the image.
    const QString total = QString::number(image.blockData.size());
    // Only the final frame of the redrawn bar shows the full total with no time left, so finding
    // it proves the bar reached the last byte.
    QVERIFY2(b.err.contains(QStringLiteral("] 100%  %1/%1 bytes  0:00 left").arg(total)), qPrintable(b.err));
    // The empty first frame, with no time estimate yet, proves the bar started from zero on
    // stderr.
    QVERIFY(b.err.contains(QStringLiteral("[..............................]   0%  0/%1 bytes  -:-- left").arg(total)));
    QVERIFY(b.out.isEmpty());
}

void tst_CliFlash::imageQuestionAskedOnTheConsole_data()
{
    // True drops the end-of-file record; false keeps the file whole but breaks one record's
    // checksum.
    QTest::addColumn<bool>("cutShort"); // else a record with a wrong checksum
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("status");
    QTest::newRow("bad checksum, yes") << false << QByteArray("y\n") << 0;
    QTest::newRow("bad checksum, no") << false << QByteArray("n\n") << 2;
    // Empty input counts as a refusal and gives status 2, the same as typing n.
    QTest::newRow("bad checksum, no answer") << false << QByteArray() << 2;
    QTest::newRow("cut short, yes") << true << QByteArray("y\n") << 0;
    QTest::newRow("cut short, no") << true << QByteArray("n\n") << 2;
    QTest::newRow("cut short, no answer") << true << QByteArray() << 2;
}

void tst_CliFlash::imageQuestionAskedOnTheConsole()
{
    QFETCH(bool, cutShort);
    QFETCH(QByteArray, typed);
    QFETCH(int, status);
    // Splitting on '\n' leaves each record with its trailing '\r', which the checksum edit below
    // relies on.
    QList<QByteArray> lines = HexImageText::random(64, 16, 9).text.split('\n');
    QString question;
    if (cutShort) {
        // At a line boundary, before the end-of-file record: the file looks whole.
        lines = lines.mid(0, 4);
        question = QStringLiteral("Файл прошивки не заканчивается записью конца файла. Продолжить?");
    } else {
        QByteArray &record = lines[2];
        // The character before '\r' is the last hex digit of the checksum. Writing '1' over a '0',
        // and '0' over anything else, always changes it.
        record[record.size() - 2] = record.endsWith("0\r") ? '1' : '0';
        question = QStringLiteral("Контрольная сумма строки 3 неверна. Продолжить?");
    }
    CliBench b;
    QCOMPARE(b.run(m_scratch->args({ "flash", m_scratch->file(lines.join('\n')) }), typed), status);
    QVERIFY2(b.err.contains(question), qPrintable(b.err));
    if (status == 0) {
        QVERIFY(b.sim.bootloader().imageDone());
    } else {
        // A declined image must not reach the port at all, not even the bootloader entry.
        QVERIFY2(b.err.contains("declined; nothing was sent"), qPrintable(b.err));
        QVERIFY(b.written.isEmpty());
    }
}

void tst_CliFlash::imageEndsAtItsEndOfFileRecord_data()
{
    QTest::addColumn<QByteArray>("tail");
    // Each tail sits after the end-of-file record, so the image must load unchanged and every
    // block must be accepted once.
    QTest::newRow("empty line") << QByteArray("\r\n");
    QTest::newRow("DOS end-of-file byte") << QByteArray("\x1A");
}

void tst_CliFlash::imageEndsAtItsEndOfFileRecord()
{
    QFETCH(QByteArray, tail);
    const HexImageText image = HexImageText::random(512, 16, 8);
    CliBench b;
    QCOMPARE(b.run(m_scratch->args({ "flash", m_scratch->file(image.text + tail) })), 0);
    QVERIFY(b.sim.bootloader().image() == image.blockData);
    QVERIFY(!b.sim.bootloader().active());
    QVERIFY2(b.err.contains("every block accepted once"), qPrintable(b.err));
}

void tst_CliFlash::gappedImageIsAskedAbout_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("status");
    QTest::newRow("no answer") << QByteArray() << 2;
    QTest::newRow("no") << QByteArray("n\n") << 2;
    QTest::newRow("yes") << QByteArray("y\n") << 0;
}

void tst_CliFlash::gappedImageIsAskedAbout()
{
    QFETCH(QByteArray, typed);
    QFETCH(int, status);
    // Two pieces, 3000 bytes at 0 and more at 0x2000, as srec_cat joins two binaries.
    QByteArray text;
    // Records of 16 bytes cover addresses 0 to 2999. The last record, at 2992, holds 3000 - 2992 =
    // 8 bytes. The count is two hex digits, the address four, the type is 00, and the data is all
    // 'A' digits.
    for (int at = 0; at < 3000; at += 16)
        text += HexImageText::record(QByteArray::number(qMin(16, 3000 - at), 16).rightJustified(2, '0')
                    + QByteArray::number(at, 16).rightJustified(4, '0') + "00" + QByteArray(2 * qMin(16, 3000 - at), 'A'))
            + "\r\n";
    // One 16-byte record at 0x2000, then the end-of-file record.
    text += HexImageText::record("10200000" + QByteArray(32, 'B')) + "\r\n:00000001FF\r\n";
    CliBench b;
    QCOMPARE(b.run(m_scratch->args({ "flash", m_scratch->file(text) }), typed), status);
    // 3000 is 0x0BB8, so the hole the user is asked about runs from 0x0BB8 up to the second piece
    // at 0x2000.
    QVERIFY2(b.err.contains("нет данных с 0x0BB8 по 0x1FFF"), qPrintable(b.err));
    if (status != 0)
        QVERIFY(b.written.isEmpty());
}

void tst_CliFlash::badImageSendsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged record") << QByteArray(":10000000ZZ\r\n:00000001FF\r\n")
                                    << "Файл прошивки повреждён, ничего не отправлено.";
    // An empty content is the marker for this row: the test passes a path to a file that is never
    // written.
    QTest::newRow("missing file") << QByteArray() << "fw-missing.hex";
    // The bootloader's entry starts a new image: never for a file without one.
    const QString noImage = "В файле нет образа прошивки Intel HEX, ничего не отправлено.\n";
    QTest::newRow("empty file") << QByteArray("\r\n") << noImage + "Файл пуст.";
    QTest::newRow("text") << QByteArray("Firmware 2.1 release notes\n- faster GPS fix\n") << noImage + "Ни одна строка";
    QByteArray noise;
    for (int i = 0; i < 3000; ++i)
        noise.append(char((i * 7919 + 13) % 251 + 1)); // no NUL, so the whole file is looked at
    QTest::newRow("random bytes") << noise << "ничего не отправлено.";
    const QByteArray image = HexImageText::random(256, 16, 2).text;
    const QString text = QString::fromLatin1(image);
    // The string's UTF-16 code units, copied as raw bytes after an FF FE byte-order mark.
    QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") + utf16 << noImage + "Текст записан в кодировке UTF-16";
    QTest::newRow("end-of-file record only") << QByteArray(":00000001FF\r\n") << noImage + "В нём нет ни одной записи данных";
    QTest::newRow("empty line before the end-of-file record")
        << QByteArray(":10010000214601360121470136007EFE09D2190140\r\n\r\n:00000001FF\r\n")
        << "Файл прошивки повреждён, ничего не отправлено.\nСтрока 2 пустая или из одного символа";
}

void tst_CliFlash::badImageSendsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    CliBench b;
    // filePath only names the file, so "fw-missing.hex" really does not exist.
    const QString path = content.isEmpty() ? m_scratch->filePath("fw-missing.hex") : m_scratch->file(content);
    QCOMPARE(b.run(m_scratch->args({ "flash", path })), 2);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    // Each of these faults is found before the port is opened.
    QVERIFY(!b.portOpened);
    QVERIFY(b.written.isEmpty());
}

void tst_CliFlash::terminalThatRefusesExitsOne_data()
{
    QTest::addColumn<quint8>("silent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("last"); // request
    // A terminal whose firmware is intact is told to leave its bootloader;
    // an erased one waits there for a new attempt.
    QTest::newRow("no bootloader") << quint8(Commands::cmdBootEnter) << "the bootloader did not confirm entry"
                                   << "f2";
    // With block replies suppressed, the tool gives up after 3 images. The erased terminal is left
    // in its bootloader, so the last request is a block, not F2.
    QTest::newRow("blocks unanswered") << quint8(Commands::cmdBootBlock)
                                       << "firmware NOT loaded: a block's reply was lost in each of the 3 images started, so "
                                          "the terminal may hold a block twice (Прошивка не загружена: ответ терминала на "
                                          "строку 1 потерян.; Терминал остался в режиме загрузчика: загрузите прошивку снова)"
                                       << "f0 02 08 00";
}

void tst_CliFlash::terminalThatRefusesExitsOne()
{
    QFETCH(quint8, silent);
    QFETCH(QString, message);
    QFETCH(QString, last);
    CliBench b;
    // silentCodes makes the simulator ignore every request with that command code.
    b.sim.faults().silentCodes = { silent };
    QCOMPARE(b.run(m_scratch->args({ "flash", m_scratch->file(HexImageText::random(64, 16, 3).text) })), 1);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    // Neither case may leave a partial image on the terminal.
    QVERIFY(b.sim.bootloader().image().isEmpty());
    QCOMPARE(b.requests().last(), last);
}

void tst_CliFlash::stopLeavesTheTerminalInItsBootloader_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

void tst_CliFlash::stopLeavesTheTerminalInItsBootloader()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    const HexImageText image = HexImageText::random(4096, 16, 4);
    CliBench b;
    // The stop arrives once the virtual clock reaches 5000 ms, partway through this 4096-byte
    // image.
    b.stopSignal = [&] { return b.pump.now() >= 5000 ? signal : 0; };
    // The expected status is 128 plus the signal number: SIGINT (2) gives 130 and SIGTERM (15)
    // gives 143.
    QCOMPARE(b.run(m_scratch->args({ "flash", m_scratch->file(image.text) })), status);
    const QStringList r = b.requests();
    // Fewer requests than the entry, F3 and every block, so the stop came mid-transfer.
    QVERIFY(r.size() < 2 + image.records);
    // The partial image is neither closed nor started.
    QVERIFY(!r.contains("f1") && !r.contains("f2"));
    QVERIFY(b.sim.bootloader().active());
    QVERIFY(b.sim.bootloader().erased());
    const qsizetype blocks = b.sim.bootloader().blocks().size();
    // The bootloader had already stored some blocks before the stop.
    QVERIFY(blocks > 0);
    const QString name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    QVERIFY2(b.err.contains(QStringLiteral("taviron-cli: stopped by %1 after %2 requests; %3 of %4 bytes of the image sent; "
                                           "Терминал остался в режиме загрузчика: загрузите прошивку снова")
                                .arg(name)
                                .arg(r.size())
                                .arg(b.sim.bootloader().image().size())
                                .arg(image.blockData.size())),
        qPrintable(b.err));
}

void tst_CliFlash::faultyLineNeverLoadsAnotherImage_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<double>("crcErrorRate");
    QTest::addColumn<double>("dropRate");
    QTest::addColumn<double>("nakRate");
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<bool>("loads"); // the run must end with the image loaded

    // The faults measured with taviron-sim: replies lost after the block was
    // stored, or so late that the block went out again.
    QTest::newRow("broken checksums 15 %") << 3u << 0.15 << 0.0 << 0.0 << 0 << false;
    QTest::newRow("dropped replies 20 %") << 4u << 0.0 << 0.2 << 0.0 << 0 << false;
    QTest::newRow("replies 1 s late") << 1u << 0.0 << 0.0 << 0.0 << 1000 << false;
    // With this seed the first two images each lose a reply, and the third loads.
    QTest::newRow("two replies in a hundred dropped") << 7u << 0.0 << 0.02 << 0.0 << 0 << true;
    // A negative reply means the block was not taken: sending it again is safe.
    QTest::newRow("negative replies 20 %") << 5u << 0.0 << 0.0 << 0.2 << 0 << true;
}

void tst_CliFlash::faultyLineNeverLoadsAnotherImage()
{
    QFETCH(quint32, seed);
    QFETCH(double, crcErrorRate);
    QFETCH(double, dropRate);
    QFETCH(double, nakRate);
    QFETCH(int, latencyMs);
    QFETCH(bool, loads);
    const HexImageText image = HexImageText::random(1024, 16, 5);
    // The seed fixes which frames the simulator corrupts, drops or answers negatively, so every
    // row repeats exactly.
    CliBench b(seed);
    SimFaults &faults = b.sim.faults();
    faults.crcErrorRate = crcErrorRate;
    faults.dropRate = dropRate;
    faults.nakRate = nakRate;
    faults.latencyMs = latencyMs;

    const int status = b.run(m_scratch->args({ "flash", m_scratch->file(image.text) }));

    // Success only with the file's image, byte for byte; anything else fails.
    QVERIFY2(status == 0 || status == 1, qPrintable(b.err));
    if (loads)
        QCOMPARE(status, 0);
    if (status == 0) {
        // Comparing in hex makes a mismatch readable in the test log.
        QCOMPARE(b.sim.bootloader().image().toHex(), image.blockData.toHex());
        QVERIFY2(b.err.contains("every block accepted once"), qPrintable(b.err));
    } else {
        QVERIFY2(b.err.contains("firmware NOT loaded"), qPrintable(b.err));
    }
}

QTEST_GUILESS_MAIN(tst_CliFlash)
#include "tst_cliflash.moc"
