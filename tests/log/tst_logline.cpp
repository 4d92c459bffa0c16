/*
 * Checks LogLine formatting against an in-memory MessageCatalogue loaded from generated header
 * text. format reads a message number from the first two payload bytes, low byte first, and looks
 * it up in the catalogue. It then appends the remaining bytes as text. formatUncatalogued prints
 * the number itself instead. Both give no value for payloads shorter than two bytes.
 * isRestartMarker must accept only the exact text CLEAR.
 */
#include "log/LogLine.h"
#include "log/MessageCatalogue.h"

#include <QTest>

#include <optional>

namespace {
// A catalogue whose entry i reads "M<i>".
MessageCatalogue catalogue(int count)
{
    QByteArray header;
    for (int i = 0; i < count; ++i)
        header += "MSG_" + QByteArray::number(i) + ", // M" + QByteArray::number(i) + "\n";
    MessageCatalogue c;
    c.loadText(header);
    return c;
}
} // namespace

class tst_LogLine : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void uncatalogued_data();
    void uncatalogued();
    void restartMarker_data();
    void restartMarker();
};

void tst_LogLine::format_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("line");

    // Low byte first: 5 + 1 × 256 = 261, so the catalogue needs more than 261 entries.
    QTest::newRow("261 from 05 01") << 300 << QByteArray::fromHex("0501") << true << "M261";
    QTest::newRow("2-byte payload") << 10 << QByteArray::fromHex("0300") << true << "M3";
    QTest::newRow("1-byte payload") << 10 << QByteArray::fromHex("03") << false << "";
    QTest::newRow("empty payload") << 10 << QByteArray() << false << "";
    // Numbers run from 0 to count - 1: 10 in a catalogue of 10 gives no line while 9 is shown, and
    // 256 needs a catalogue of at least 257.
    QTest::newRow("number = count") << 10 << QByteArray::fromHex("0a00") << false << "";
    QTest::newRow("number = count - 1") << 10 << QByteArray::fromHex("0900") << true << "M9";
    QTest::newRow("high byte counts 256") << 256 << QByteArray::fromHex("0001") << false << "";
    QTest::newRow("256 in a catalogue of 257") << 257 << QByteArray::fromHex("0001") << true << "M256";
    QTest::newRow("largest number") << 10 << QByteArray::fromHex("ffff") << false << "";
    QTest::newRow("empty catalogue") << 0 << QByteArray::fromHex("0000") << false << "";
    // CR LF becomes one blank and each LF of LF LF its own blank, so the data stays on a single
    // line.
    QTest::newRow("A CR LF B") << 10 << QByteArray::fromHex("0000410d0a42") << true << "M0A B";
    // The literal is split so the hex escape does not swallow the digits 1 and 2, and the length 4
    // keeps the NUL byte that would otherwise end the string; M212 shows data follows the entry
    // with no separator.
    QTest::newRow("data follows without a blank") << 10
                                                  << QByteArray("\x02\x00"
                                                                "12",
                                                         4)
                                                  << true << "M212";
    QTest::newRow("LF LF") << 10 << QByteArray::fromHex("01000a0a") << true << "M1  ";
    QTest::newRow("Windows-1251 data") << 10 << QByteArray::fromHex("0100c0e1b9") << true << "M1Аб№";
    QTest::newRow("253 data characters") << 10 << QByteArray::fromHex("0400") + QByteArray(253, 'x') << true
                                         << "M4" + QString(253, u'x');
}

void tst_LogLine::format()
{
    QFETCH(int, messages);
    QFETCH(QByteArray, payload);
    QFETCH(bool, shown);
    QFETCH(QString, line);

    const std::optional<QString> got = LogLine::format(payload, catalogue(messages));
    QCOMPARE(got.has_value(), shown);
    if (shown)
        QCOMPARE(*got, line);
}

void tst_LogLine::uncatalogued_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("line");

    QTest::newRow("number alone") << QByteArray::fromHex("0501") << true << "№261";
    // The two adjacent literals join into 0a003231: number 10, then the data 21, set off by a
    // colon and a blank.
    QTest::newRow("number and data") << QByteArray::fromHex("0a00"
                                                            "3231")
                                     << true << "№10: 21";
    // Even the largest number, 65535, is printed, and data gets the same CR LF and Windows-1251
    // handling as in format.
    QTest::newRow("data as in a line") << QByteArray::fromHex("ffff410d0a42c0") << true << "№65535: A BА";
    QTest::newRow("1-byte payload") << QByteArray::fromHex("03") << false << "";
    QTest::newRow("empty payload") << QByteArray() << false << "";
}

void tst_LogLine::uncatalogued()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, shown);
    QFETCH(QString, line);

    const std::optional<QString> got = LogLine::formatUncatalogued(payload);
    QCOMPARE(got.has_value(), shown);
    if (shown)
        QCOMPARE(*got, line);
}

void tst_LogLine::restartMarker_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("marker");

    // Only the exact text CLEAR counts; other case, blanks or extra characters reject it.
    QTest::newRow("CLEAR") << "CLEAR" << true;
    QTest::newRow("CLEARx") << "CLEARx" << false;
    QTest::newRow("lower case") << "clear" << false;
    QTest::newRow("leading blank") << " CLEAR" << false;
    QTest::newRow("trailing blank") << "CLEAR " << false;
}

void tst_LogLine::restartMarker()
{
    QFETCH(QString, line);
    QFETCH(bool, marker);
    QCOMPARE(LogLine::isRestartMarker(line), marker);
}

QTEST_GUILESS_MAIN(tst_LogLine)
#include "tst_logline.moc"
