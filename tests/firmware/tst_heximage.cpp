/*
 * Qt Test cases for the Intel HEX loader. HexLineToBlock turns one record line into a block, a
 * Skip or a Stop, and HexImage::splitLines cuts file text into lines. HexImage::check judges a
 * whole image before transfer, giving either a refusal or counts of blocks and bytes with
 * questions for the user, and HexImage::load reads a file from disk. Each test slot runs once per
 * row of its _data slot. Many check_data rows rest on two rules: a transfer ends at the first Stop
 * line, so such a line before the end-of-file record refuses the image, and lines after that
 * record are never sent.
 */
#include "firmware/HexImage.h"
#include "firmware/HexLineToBlock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets HexOutcome values sit in a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(HexOutcome)

namespace {
// A record line with its checksum computed, from the hex of count, address, type and data.
QByteArray record(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    quint8 sum = 0;
    for (char c : bytes)
        sum += static_cast<quint8>(c);
    // The checksum is the two's complement of the byte sum, kept to its low byte. For "00000001"
    // the sum is 1, -1 becomes 0xFF, and the result is ":00000001FF", the end-of-file line used
    // throughout.
    return ':' + hex.toUpper() + QByteArray(1, static_cast<char>(-sum)).toHex().toUpper();
}
} // namespace

// QTest runs each private slot as a test, and a slot named X_data supplies the rows that X runs
// once per row.
class tst_HexImage : public QObject
{
    Q_OBJECT
private slots:
    void lineToBlock_data();
    void lineToBlock();
    void splitLines_data();
    void splitLines();
    void check_data();
    void check();
    void load_data();
    void load();
};

void tst_HexImage::lineToBlock_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<HexOutcome>("outcome");
    QTest::addColumn<QByteArray>("block"); // hex

    // Expected block for the sample record: the byte 0xF0, the count 0x10, then the 16 data bytes.
    // The address 0100, the type 00 and the checksum 40 do not appear.
    const QByteArray dataBlock = "f010214601360121470136007efe09d21901";
    QTest::newRow("data record") << QByteArray(":10010000214601360121470136007EFE09D2190140") << HexOutcome::Block << dataBlock;
    QTest::newRow("lower case") << QByteArray(":10010000214601360121470136007efe09d2190140") << HexOutcome::Block << dataBlock;
    // The checksum is not verified here: 41 instead of 40 still yields the same block.
    QTest::newRow("wrong checksum still sent")
        << QByteArray(":10010000214601360121470136007EFE09D2190141") << HexOutcome::Block << dataBlock;
    // Only count, type and data are parsed. The four address characters are passed over unread, so
    // even non-hex ones are accepted.
    QTest::newRow("address not interpreted")
        << QByteArray(":10XYZW00214601360121470136007EFE09D2190140") << HexOutcome::Block << dataBlock;
    // The end-of-file record is sent as well, as 0xF0 with a zero count and no data.
    QTest::newRow("end of file") << QByteArray(":00000001FF") << HexOutcome::Block << QByteArray("f000");
    // Type 02 records are dropped without reading their data, so a line cut off inside the data is
    // still a Skip rather than a Stop.
    QTest::newRow("type 2 skipped") << QByteArray(":020000021000EC") << HexOutcome::Skip << QByteArray();
    QTest::newRow("type 2 with data cut short") << QByteArray(":0200000210") << HexOutcome::Skip << QByteArray();
    // Types 03, 04 and 05 are forwarded like data records, with their address and type removed.
    QTest::newRow("type 3") << QByteArray(":0400000300003800C1") << HexOutcome::Block << QByteArray("f00400003800");
    QTest::newRow("type 4") << QByteArray(":020000040800F2") << HexOutcome::Block << QByteArray("f0020800");
    QTest::newRow("type 5") << QByteArray(":04000005000000CD2A") << HexOutcome::Block << QByteArray("f004000000cd");
    // A line that does not start with a colon is skipped, including one whose colon comes after a
    // blank.
    QTest::newRow("comment") << QByteArray("; firmware 1.4") << HexOutcome::Skip << QByteArray();
    QTest::newRow("blank before colon") << QByteArray(" :00000001FF") << HexOutcome::Skip << QByteArray();
    // Stop means the transfer ends at this line. The cases are an empty line, a lone colon, half a
    // count, data shorter than the count says and a missing type field.
    QTest::newRow("empty line") << QByteArray() << HexOutcome::Stop << QByteArray();
    QTest::newRow("one character") << QByteArray(":") << HexOutcome::Stop << QByteArray();
    QTest::newRow("count only half there") << QByteArray(":1") << HexOutcome::Stop << QByteArray();
    QTest::newRow("short line") << QByteArray(":10010000214601") << HexOutcome::Stop << QByteArray();
    QTest::newRow("type missing") << QByteArray(":100100") << HexOutcome::Stop << QByteArray();
    // A non-hex character in count, type or data stops the line, unlike one in the address.
    QTest::newRow("count not hex") << QByteArray(":1G010000214601360121470136007EFE09D2190140") << HexOutcome::Stop
                                   << QByteArray();
    QTest::newRow("type not hex") << QByteArray(":100100X0214601360121470136007EFE09D2190140") << HexOutcome::Stop
                                  << QByteArray();
    QTest::newRow("data not hex") << QByteArray(":10010000214601360121470136007EFE09D2Z90140") << HexOutcome::Stop
                                  << QByteArray();
    // A sign character counts as non-hex, so "-1" as a data byte stops the line.
    QTest::newRow("sign in data") << QByteArray(":01000000-1FF") << HexOutcome::Stop << QByteArray();
    // The largest count, 0xFF. Here 255 bytes of 0x5A, built with replace and checksummed by
    // record, come back as a 257-byte block starting with f0ff.
    QTest::newRow("255 bytes") << record("ff000000" + QByteArray(255, 'a').replace('a', "5A")) << HexOutcome::Block
                               << "f0ff" + QByteArray(255, 'a').replace('a', "5a");
}

void tst_HexImage::lineToBlock()
{
    QFETCH(QByteArray, line);
    QFETCH(HexOutcome, outcome);
    QFETCH(QByteArray, block);
    const HexLineResult r = HexLineToBlock(line);
    QCOMPARE(r.outcome, outcome);
    // toHex gives lowercase, which is why the expected blocks are written in lowercase. Skip and
    // Stop rows expect an empty block.
    QCOMPARE(r.block.toHex(), block);
}

void tst_HexImage::splitLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");

    // Every line-ending style must give the same two lines, and a final break must not add an
    // empty last line.
    const QList<QByteArray> two { ":00000001FF", "; end" };
    QTest::newRow("CR LF") << QByteArray(":00000001FF\r\n; end\r\n") << two;
    QTest::newRow("LF") << QByteArray(":00000001FF\n; end\n") << two;
    QTest::newRow("CR") << QByteArray(":00000001FF\r; end\r") << two;
    QTest::newRow("no final break") << QByteArray(":00000001FF\r\n; end") << two;
    QTest::newRow("mixed") << QByteArray(":00000001FF\r; end\n") << two;
    // LF followed by CR is two breaks, not one, so an empty line sits between them.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QList<QByteArray> { "a", "", "b" };
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb") << QList<QByteArray> { "a", "", "b" };
    // Only one final break is absorbed: a second one yields a trailing empty line. A lone break
    // yields one empty line, while empty text yields none.
    QTest::newRow("two final breaks") << QByteArray("a\n\n") << QList<QByteArray> { "a", "" };
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray> {};
    QTest::newRow("only a break") << QByteArray("\n") << QList<QByteArray> { "" };
    // The explicit length 7 keeps the bytes past the embedded NUL in the array. Splitting still
    // ends at the NUL, so "c" and "d" are lost.
    QTest::newRow("NUL ends the text") << QByteArray("a\nb\0c\nd", 7) << QList<QByteArray> { "a", "b" };
    // splitLines keeps blanks and tabs at both ends of a line.
    QTest::newRow("nothing trimmed") << QByteArray(" :00 \t\n") << QList<QByteArray> { " :00 \t" };
}

void tst_HexImage::splitLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(HexImage::splitLines(text), lines);
}

void tst_HexImage::check_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("refusal"); // the fault sentence after the first line, or empty
    QTest::addColumn<QStringList>("questions"); // the start of each question
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("bytes");

    // Shared lines, each ending in a newline: a type 02 segment record, two 16-byte data records
    // at 0x0100 and 0x0110, and the end-of-file record.
    const QByteArray seg = ":020000021000EC\n";
    const QByteArray data = ":10010000214601360121470136007EFE09D2190140\n";
    const QByteArray next = ":10011000214601360121470136007EFE09D2190130\n"; // right after data
    const QByteArray eof = ":00000001FF\n";
    const QStringList none;

    // The comment and the type 02 line are skipped, leaving data, next and end-of-file as 3
    // blocks. Bytes sum the data fields, 16 + 16 = 32, and the end-of-file record adds none.
    QTest::newRow("valid image") << ("; title\n" + seg + data + next + eof) << QString() << none << 3 << 32;
    // Nothing to load: the bootloader's entry would leave the terminal without firmware.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Файл пуст.") << none << 0 << 0;
    // Lines holding only whitespace count as an empty file.
    QTest::newRow("blank lines only") << QByteArray(" \r\n\t\r\n") << QStringLiteral("Файл пуст.") << none << 0 << 0;
    QTest::newRow("text") << QByteArray("Release notes\nfirmware 2.1\n")
                          << QStringLiteral("Ни одна строка не начинается с двоеточия, как записи Intel HEX.") << none << 0 << 0;
    // An image needs at least one type 00 record. End-of-file, type 02 and type 04 records alone
    // are refused, even though HexLineToBlock would send the type 04 one.
    QTest::newRow("end of file record only")
        << eof << QStringLiteral("В нём нет ни одной записи данных (тип 00).") << none << 0 << 0;
    QTest::newRow("address records only") << (seg + ":020000040800F2\n" + eof)
                                          << QStringLiteral("В нём нет ни одной записи данных (тип 00).") << none << 0 << 0;
    // The transfer would end at a short line, with the terminal erased.
    const QString shortLine
        = QStringLiteral("пустая или из одного символа: передача закончилась бы на ней, не дойдя до конца образа.");
    QTest::newRow("data only after the end of the transfer") << ("\n" + data + eof) << "Строка 1 " + shortLine << none << 0 << 0;
    QTest::newRow("empty line between records") << (data + "\n" + next + eof) << "Строка 2 " + shortLine << none << 0 << 0;
    QTest::newRow("empty line before the end-of-file record")
        << (data + "\r\n\r\n" + eof) << "Строка 2 " + shortLine << none << 0 << 0;
    QTest::newRow("one character before the end") << (data + ":\n" + eof) << "Строка 2 " + shortLine << none << 0 << 0;
    // A lone 0x1A byte is a one-character line, so before the end it refuses the image like any
    // short line.
    QTest::newRow("DOS end-of-file byte before the end") << (data + "\x1A\n" + next) << "Строка 2 " + shortLine << none << 0 << 0;
    // Explicit lengths keep the NUL bytes. UTF-16 text is refused whether or not a byte order mark
    // is present.
    QTest::newRow("UTF-16 with byte order mark") << QByteArray("\xFF\xFE:\0"
                                                               "1\0"
                                                               "0\0",
        8) << QStringLiteral("Текст записан в кодировке UTF-16, а образ Intel HEX — однобайтовый текст.")
                                                 << none << 0 << 0;
    QTest::newRow("UTF-16 without byte order mark") << QByteArray(":\0"
                                                                  "0\0"
                                                                  "0\0",
        6) << QStringLiteral("Текст записан в кодировке UTF-16, а образ Intel HEX — однобайтовый текст.")
                                                    << none << 0 << 0;
    // A header holding control and NUL bytes is refused as not text.
    QTest::newRow("binary") << QByteArray("\x7F"
                                          "ELF\x02\x01\x01\0\0\0",
        10) << QStringLiteral("Это не текстовый файл.")
                            << none << 0 << 0;
    // Cut short at a line boundary, the file looks whole but for its last record.
    const QString noEnd = QStringLiteral("Файл прошивки не заканчивается записью конца файла. Продолжить?");
    // A missing end-of-file record only raises a question. The type 02 line is skipped, leaving 2
    // blocks and 32 bytes.
    QTest::newRow("no end-of-file record") << (seg + data + next) << QString() << QStringList { noEnd } << 2 << 32;
    // Blank lines after the last record raise no short-line refusal, so only the missing-end
    // question remains.
    QTest::newRow("no end-of-file record, blank lines after the last")
        << (data + next + "\n\n") << QString() << QStringList { noEnd } << 2 << 32;
    // What follows the end-of-file record is not part of the image; records there are asked about.
    QTest::newRow("records after the end-of-file record")
        << (data + eof + next) << QString()
        << QStringList { QStringLiteral("После записи конца файла (строка 2) есть ещё записи, со строки 3") } << 2 << 16;
    // check parses every field, and its refusal quotes the offending one: the two characters of a
    // bad data byte, the two of the count, or the four of the address (" 100").
    QTest::newRow("data not hex") << (data + next + ":10010000214601360121470136007EFE09D23G0140\n" + eof)
                                  << QStringLiteral("Строка 3: поле «данные» не шестнадцатеричное: «3G».") << none << 0 << 0;
    QTest::newRow("count not hex") << (data + ":1Z010000214601360121470136007EFE09D2190140\n")
                                   << QStringLiteral("Строка 2: поле «длина записи» не шестнадцатеричное: «1Z».") << none << 0
                                   << 0;
    QTest::newRow("address not hex") << QByteArray(":10 10000214601360121470136007EFE09D2190140\n")
                                     << QStringLiteral("Строка 1: поле «адрес» не шестнадцатеричное: « 100».") << none << 0 << 0;
    // Type 02 data is checked here, although HexLineToBlock skips such lines unread.
    QTest::newRow("type 2 checked too") << QByteArray(":02000002Q000EC\n")
                                        << QStringLiteral("Строка 1: поле «данные» не шестнадцатеричное: «Q0».") << none << 0
                                        << 0;
    // The last line has no newline and is cut short inside its data.
    QTest::newRow("short record") << (data + ":1001000021460136")
                                  << QStringLiteral("Строка 2: запись обрывается, не хватает поля «данные».") << none << 0 << 0;
    // check also requires the checksum field to be present and in hex.
    QTest::newRow("checksum missing") << QByteArray(":00000001\n")
                                      << QStringLiteral("Строка 1: запись обрывается, не хватает поля «контрольная сумма».")
                                      << none << 0 << 0;
    QTest::newRow("checksum not hex") << QByteArray(":00000001FX\n")
                                      << QStringLiteral("Строка 1: поле «контрольная сумма» не шестнадцатеричное: «FX».") << none
                                      << 0 << 0;
    QTest::newRow("bad checksum asked once")
        << (data + ":10011000214601360121470136007EFE09D2190131\n" + ":00000001FE\n") << QString()
        << QStringList { QStringLiteral("Контрольная сумма строки 2 неверна. Продолжить?") } << 3 << 32;
    // Blank lines and a 0x1A byte after the end-of-file record are ignored, unlike before it.
    QTest::newRow("trailing empty line") << (data + eof + "\n") << QString() << none << 2 << 16;
    QTest::newRow("trailing empty lines, CR LF") << (data + eof + "\r\n\r\n") << QString() << none << 2 << 16;
    QTest::newRow("DOS end-of-file byte after the end") << (data + eof + "\x1A") << QString() << none << 2 << 16;
    // Lines after the end that do not start with a colon raise neither a refusal nor a question.
    QTest::newRow("faults after the end are never sent")
        << (data + eof + "\n; notes\nnot a record: 3G\n") << QString() << none << 2 << 16;
    // The blank before the colon makes HexLineToBlock skip the line, so it is not counted (2
    // blocks, 16 bytes), but check asks about it.
    QTest::newRow("record after a blank") << (data + " " + data + eof) << QString()
                                          << QStringList { QStringLiteral("Строка 2 похожа на запись") } << 2 << 16;

    // The bootloader places blocks one after the other without addresses.
    const auto rec = [](const QByteArray &hex) { return record(hex) + "\n"; };
    const QByteArray at0BA8 = rec("100BA800" + QByteArray(32, '1'));
    const QByteArray at2000 = rec("10200000" + QByteArray(32, '2'));
    // 16 bytes at 0x0BA8 end at 0x0BB7 and the next record starts at 0x2000, so the gap reported
    // runs from 0x0BB8 to 0x1FFF.
    QTest::newRow("gap, as two binaries joined")
        << (at0BA8 + at2000 + eof) << QString()
        << QStringList { QStringLiteral("Между записями данных разрыв перед строкой 2: нет данных с 0x0BB8 по 0x1FFF.") } << 3
        << 32;
    // next covers 0x0110 to 0x011F, and data then starts lower, at 0x0100.
    QTest::newRow("going back") << (next + data + eof) << QString()
                                << QStringList { QStringLiteral(
                                       "Записи данных идут не по возрастанию адресов: строка 2 начинается "
                                       "с 0x0100, а данные перед ней доходят до 0x011F.") }
                                << 3 << 32;
    // A gap followed by a step back gives a single question, yet all 4 blocks and 48 bytes are
    // counted.
    QTest::newRow("only the first gap is asked about")
        << (at0BA8 + at2000 + data + eof) << QString()
        << QStringList { QStringLiteral("Между записями данных разрыв перед строкой 2") } << 4 << 48;
    // After a type 04 or type 02 record, the next data record may start at any address without a
    // gap question. The type 04 record's two data bytes count, 16 + 2 + 16 = 34, while the skipped
    // type 02 record adds nothing.
    QTest::newRow("a new linear segment starts anywhere")
        << (data + rec("020000040801") + at2000 + eof) << QString() << none << 4 << 34;
    QTest::newRow("a new segment starts anywhere") << (data + rec("020000021000") + at2000 + eof) << QString() << none << 3 << 32;
    // With the upper address 0x0800, the first record ends at 0x0800000F and the next starts at
    // 0x08002000, so the gap is shown with eight hex digits.
    QTest::newRow("gap in an upper segment")
        << (rec("020000040800") + rec("10000000" + QByteArray(32, '3')) + at2000 + eof) << QString()
        << QStringList { QStringLiteral("Между записями данных разрыв перед строкой 3: нет данных с 0x08000010 по 0x08001FFF.") }
        << 4 << 34;
}

void tst_HexImage::check()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, refusal);
    QFETCH(QStringList, questions);
    QFETCH(int, blocks);
    QFETCH(int, bytes);

    const HexImage::Check c = HexImage(text).check();
    // Counts are compared only for accepted images. For a refusal, only its text after the first
    // line is compared: section with index 1 returns everything from the second line on.
    if (refusal.isEmpty()) {
        QVERIFY2(c.refusal.isEmpty(), qPrintable(c.refusal));
        QCOMPARE(c.blocks, blocks);
        QCOMPARE(c.dataBytes, bytes);
    } else {
        QCOMPARE(c.refusal.section(QLatin1Char('\n'), 1), refusal);
    }
    // Questions must match in number and order, each checked by its leading words only.
    QCOMPARE(c.questions.size(), questions.size());
    for (int i = 0; i < questions.size(); ++i)
        QVERIFY2(c.questions[i].startsWith(questions[i]), qPrintable(c.questions[i]));
}

void tst_HexImage::load_data()
{
    QTest::addColumn<QString>("name"); // in a fresh folder; "" names the folder itself
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // start of the message, or empty for success
    QTest::addColumn<int>("lines");

    // The CR LF ending gives one line, not an empty second one.
    QTest::newRow("image") << "fw.hex" << QByteArray(":00000001FF\r\n") << QString() << 1;
    // Empty content means no file is written, so this path does not exist. An empty file therefore
    // cannot be a row here.
    QTest::newRow("missing") << "none.hex" << QByteArray() << QStringLiteral("Файл прошивки не найден") << 0;
    // An empty name points load at the temporary folder itself.
    QTest::newRow("folder") << "" << QByteArray() << QStringLiteral("Указана папка") << 0;
    // One byte over MaxFileSize is refused.
    QTest::newRow("too large") << "big.hex" << QByteArray(HexImage::MaxFileSize + 1, ';') << QStringLiteral("Файл слишком велик")
                               << 0;
}

void tst_HexImage::load()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(int, lines);

    // The folder and everything in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    HexImage image(":00000001FF\n"); // a failed load leaves no stale lines behind
    QString why;
    const bool ok = image.load(path, &why);
    QCOMPARE(ok, error.isEmpty());
    // For success the expected error is empty, and every string starts with the empty string, so
    // why goes unchecked then.
    QVERIFY2(why.startsWith(error), qPrintable(why));
    // A failed load must drop the line given to the constructor, leaving 0 lines.
    QCOMPARE(image.lines().size(), lines);
}

// Runs the slots under a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_HexImage)
#include "tst_heximage.moc"
