/*
 * Runs the parameter classes against a FakeTerminal that records every request and answers a read
 * from a table of canned replies keyed by read code. Each test clears both with reset, builds
 * parameters on a registry whose transport forwards to that terminal, then checks the value a
 * reply decodes to, the exact bytes a write sends, and whether a write goes out at all. A read
 * request is the read code alone, and a write is the write code, a length byte and the data. Tests
 * that touch the settings file use an XmlStore in a temporary directory. The last two tests fix
 * the order TerminalParams registers its parameters in and show that a destroyed parameter leaves
 * its registry.
 */
#include "FakeTerminal.h"

#include "config/ParameterError.h"
#include "config/TerminalParams.h"
#include "config/Win1251.h"
#include "link/Commands.h"
#include "settings/XmlStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The parameter classes against a terminal on a virtual clock: what a reply
// becomes, what a value sends, and when a write is sent at all.
class tst_ParamClasses : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void floatReadWrite();
    void propRead_data();
    void propRead();
    void propFlags_data();
    void propFlags();
    void digitalInputs();
    void writeRule_data();
    void writeRule();
    void doubleReads();
    void storeBinding();
    void storeWithoutKey();
    void cyrillicRoundTrip();
    void terminalParamsOrder();
    void registryKeepsLivingObjects();

private:
    // Holds the requests sent, in order, and the replies to give, keyed by read code; a code with
    // no entry gets no answer.
    FakeTerminal term;
    // Every parameter built on this registry sends through term, so each test sees its requests in
    // term.requests. It counts only parameters still alive, which storeBinding relies on when it
    // expects exactly its own four.
    ParameterRegistry registry { [this](const QByteArray &r) { return term.transact(r); } };
    // Called first in each test so no canned reply or recorded request from an earlier row leaks
    // into the next one.
    void reset()
    {
        term.requests.clear();
        term.values.clear();
    }
    std::unique_ptr<WireParameter> make(
        const QString &kind, quint8 set, quint8 get, XmlStore *store = nullptr, const QString &key = {});
};

std::unique_ptr<WireParameter> tst_ParamClasses::make(
    const QString &kind, quint8 set, quint8 get, XmlStore *store, const QString &key)
{
    // A section is given only with a key, so a parameter made without a key has neither, like the
    // unstored rows in terminalParamsOrder.
    const QString section = key.isEmpty() ? QString() : QStringLiteral("Params");
    if (kind == QLatin1String("string"))
        return std::make_unique<TextParameter>(registry, set, get, store, section, key);
    if (kind == QLatin1String("ip"))
        return std::make_unique<IpAddressParameter>(registry, set, get, store, section, key);
    if (kind == QLatin1String("word"))
        return std::make_unique<WordParameter>(registry, set, get, store, section, key);
    if (kind == QLatin1String("dword"))
        return std::make_unique<DWordParameter>(registry, set, get, store, section, key);
    if (kind == QLatin1String("single"))
        return std::make_unique<FloatParameter>(registry, set, get, store, section, key);
    if (kind == QLatin1String("timer"))
        return std::make_unique<IntervalParameter>(registry, set, get, store, section, key);
    // A kind spelled wrong in a data row aborts the whole run here instead of failing one row.
    qFatal("unknown kind");
}

void tst_ParamClasses::decode_data()
{
    QTest::addColumn<QString>("kind");
    // The hex text is turned into bytes by hex() in decode; "-" leaves code 0x01 out of
    // term.values.
    QTest::addColumn<QByteArray>("reply"); // hex; "-" for no answer
    // Numbers are little-endian: "90 1F" is 0x1F90 = 8080, "40 E2 01 00" is 0x0001E240 = 123456.
    QTest::addColumn<QByteArray>("value"); // after "stale"; no answer keeps it

    QTest::newRow("string") << "string" << QByteArray("61 62 63") << QByteArray("abc");
    QTest::newRow("string keeps zero bytes") << "string" << QByteArray("61 00 62 00") << QByteArray("a\0b\0", 4);
    QTest::newRow("string empty reply") << "string" << QByteArray("") << QByteArray("");
    QTest::newRow("string silent") << "string" << QByteArray("-") << QByteArray("stale");
    QTest::newRow("ip") << "ip" << QByteArray("C0 A8 01 0A") << QByteArray("192.168.1.10");
    QTest::newRow("ip zeros") << "ip" << QByteArray("00 00 00 00") << QByteArray("0.0.0.0");
    // An address reply must be exactly four bytes; three or five give an empty value, while a word
    // reply ignores a third byte.
    QTest::newRow("ip 3 bytes") << "ip" << QByteArray("C0 A8 01") << QByteArray("");
    QTest::newRow("ip 5 bytes") << "ip" << QByteArray("C0 A8 01 0A 0B") << QByteArray("");
    QTest::newRow("word") << "word" << QByteArray("90 1F") << QByteArray("8080");
    QTest::newRow("word max") << "word" << QByteArray("FF FF 01") << QByteArray("65535");
    QTest::newRow("word one byte") << "word" << QByteArray("90") << QByteArray("0");
    QTest::newRow("word silent") << "word" << QByteArray("-") << QByteArray("stale");
    QTest::newRow("dword") << "dword" << QByteArray("40 E2 01 00") << QByteArray("123456");
    QTest::newRow("dword above int range") << "dword" << QByteArray("00 00 00 80") << QByteArray("2147483648");
    QTest::newRow("dword max") << "dword" << QByteArray("FF FF FF FF") << QByteArray("4294967295");
    QTest::newRow("dword 3 bytes") << "dword" << QByteArray("40 E2 01") << QByteArray("0");
    QTest::newRow("single one") << "single" << QByteArray("00 00 80 3F") << QByteArray("1");
    // 0x425C7DF4 is the float nearest 55.123; the value text shows it as a double to 15
    // significant digits, not as its shortest text.
    QTest::newRow("single 55.123") << "single" << QByteArray("F4 7D 5C 42") << QByteArray("55.1230010986328");
    QTest::newRow("single short") << "single" << QByteArray("00 80 3F") << QByteArray("0");
    // 0x7FC00000 is a NaN, and a NaN is shown as "0".
    QTest::newRow("single NaN") << "single" << QByteArray("00 00 C0 7F") << QByteArray("0");
    // The timer counts seconds shown as days/hours/minutes/seconds: 123456 = 1×86400 + 10×3600 +
    // 17×60 + 36.
    QTest::newRow("timer") << "timer" << QByteArray("40 E2 01 00") << QByteArray("01/10/17/36");
    // Both 0x0000FFFF and 0xFFFFFFFF decode to zero, while 0x000000FF below is an ordinary 255 s =
    // 4 min 15 s.
    QTest::newRow("timer FF FF 00 00") << "timer" << QByteArray("FF FF 00 00") << QByteArray("00/00/00/00");
    QTest::newRow("timer FF FF FF FF") << "timer" << QByteArray("FF FF FF FF") << QByteArray("00/00/00/00");
    // 0x7F7F7F7F = 2139062143 s = 24757 days with 57343 s left, which is 15 h 55 min 43 s; days
    // are not limited to two digits.
    QTest::newRow("timer 7F 7F 7F 7F") << "timer" << QByteArray("7F 7F 7F 7F") << QByteArray("24757/15/55/43");
    QTest::newRow("timer FF 00 00 00") << "timer" << QByteArray("FF 00 00 00") << QByteArray("00/00/04/15");
    QTest::newRow("timer short") << "timer" << QByteArray("40 E2 01") << QByteArray("00/00/00/00");
    QTest::newRow("timer silent") << "timer" << QByteArray("-") << QByteArray("stale");
}

void tst_ParamClasses::decode()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, value);
    reset();
    auto param = make(kind, 0x80, 0x01);
    // A value set beforehand tells a reply that decodes to empty or zero apart from a silent
    // terminal that leaves it untouched.
    param->setValue("stale");
    if (reply != "-")
        term.values.insert(0x01, hex(reply.constData()));
    param->readFromTerminal();
    QCOMPARE(param->value(), value);
    // Only an answer makes the value the terminal's.
    QCOMPARE(param->isSynced(), reply != "-");
    // The read request is the read code alone, one byte.
    QCOMPARE(term.requests.first(), QByteArray("\x01"));
    // With no answer the request count is left unchecked; with one, a single request must suffice.
    if (reply != "-")
        QCOMPARE(term.requests.size(), 1);
}

void tst_ParamClasses::encode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint8>("setCode");
    QTest::addColumn<QByteArray>("value");
    // The request is written as uppercase hex bytes separated by spaces, matching
    // FakeTerminal::requestsHex.
    QTest::addColumn<QString>("request"); // empty: refused, nothing sent

    // 255 is the largest length the one length byte can give, so 255 bytes go out with length FF
    // and 256 are refused.
    const QByteArray long255(255, 'x');
    QTest::newRow("string") << "string" << quint8(128) << QByteArray("abc") << "80 03 61 62 63";
    // Kept when read, refused when sent: nothing goes out.
    QTest::newRow("string zero byte refused") << "string" << quint8(128) << QByteArray("a\0b", 3) << "";
    // The literal is split because "\x01b" would be read as one hex escape; a control byte other
    // than zero is sent as it is.
    QTest::newRow("string control byte") << "string" << quint8(128)
                                         << QByteArray("a\x01"
                                                       "b",
                                                3)
                                         << "80 03 61 01 62";
    QTest::newRow("string empty") << "string" << quint8(129) << QByteArray() << "81 00";
    QTest::newRow("string 255") << "string" << quint8(128) << long255
                                << "80 FF " + QString::fromLatin1(long255.toHex(' ').toUpper());
    QTest::newRow("string 256 refused") << "string" << quint8(128) << QByteArray(256, 'x') << "";
    QTest::newRow("ip") << "ip" << quint8(134) << QByteArray("192.168.1.10") << "86 04 C0 A8 01 0A";
    QTest::newRow("ip empty") << "ip" << quint8(134) << QByteArray() << "86 04 00 00 00 00";
    // Missing parts become zero, so "1.2.3" goes out as 1.2.3.0.
    QTest::newRow("ip three parts") << "ip" << quint8(134) << QByteArray("1.2.3") << "86 04 01 02 00 00";
    // Empty parts between or after dots are skipped, so both rows send 1.2.3.4.
    QTest::newRow("ip double dot") << "ip" << quint8(134) << QByteArray("1..2.3.4") << "86 04 01 02 03 04";
    QTest::newRow("ip trailing dot") << "ip" << quint8(134) << QByteArray("1.2.3.4.") << "86 04 01 02 03 04";
    QTest::newRow("ip part 256 refused") << "ip" << quint8(134) << QByteArray("192.168.1.256") << "";
    QTest::newRow("ip five parts refused") << "ip" << quint8(134) << QByteArray("1.2.3.4.5") << "";
    QTest::newRow("ip letters refused") << "ip" << quint8(134) << QByteArray("1.2.x.4") << "";
    // A short address is still checked part by part, so a letter refuses it even though the
    // missing part would be padded.
    QTest::newRow("ip dropped part checked") << "ip" << quint8(134) << QByteArray("1.2.x") << "";
    QTest::newRow("ip negative refused") << "ip" << quint8(134) << QByteArray("1.-2.3.4") << "";
    QTest::newRow("word") << "word" << quint8(135) << QByteArray("8080") << "87 02 90 1F";
    QTest::newRow("word max") << "word" << quint8(135) << QByteArray("65535") << "87 02 FF FF";
    QTest::newRow("word 65536 refused") << "word" << quint8(135) << QByteArray("65536") << "";
    QTest::newRow("word negative refused") << "word" << quint8(135) << QByteArray("-1") << "";
    QTest::newRow("word text refused") << "word" << quint8(135) << QByteArray("80a") << "";
    QTest::newRow("dword") << "dword" << quint8(142) << QByteArray("123456") << "8E 04 40 E2 01 00";
    QTest::newRow("dword max") << "dword" << quint8(142) << QByteArray("4294967295") << "8E 04 FF FF FF FF";
    QTest::newRow("dword 2^32 refused") << "dword" << quint8(142) << QByteArray("4294967296") << "";
    // The inverse of the timer decode: 01/10/17/36 gives 123456 = 0x0001E240.
    QTest::newRow("timer") << "timer" << quint8(140) << QByteArray("01/10/17/36") << "8C 04 40 E2 01 00";
    // Parts fill from the days end: "1/2" is 1 day 2 h = 93600 = 0x00016DA0.
    QTest::newRow("timer two parts") << "timer" << quint8(140) << QByteArray("1/2") << "8C 04 A0 6D 01 00";
    QTest::newRow("timer empty") << "timer" << quint8(140) << QByteArray() << "8C 04 00 00 00 00";
    // 255 days plus 86399 s is 22118399 = 0x01517FFF; every part above 255 is refused, as the next
    // row shows.
    QTest::newRow("timer 255 days") << "timer" << quint8(140) << QByteArray("255/23/59/59") << "8C 04 FF 7F 51 01";
    QTest::newRow("timer part 256 refused") << "timer" << quint8(140) << QByteArray("00/256/00/00") << "";
    QTest::newRow("timer five parts refused") << "timer" << quint8(140) << QByteArray("1/2/3/4/5") << "";
    // A single part too large for any integer is refused rather than wrapped.
    QTest::newRow("timer huge part refused") << "timer" << quint8(140) << QByteArray("99999999999999999999") << "";
}

void tst_ParamClasses::encode()
{
    QFETCH(QString, kind);
    QFETCH(quint8, setCode);
    QFETCH(QByteArray, value);
    QFETCH(QString, request);
    reset();
    // Read codes in this family are the write code less 127, as in the TerminalParams table, so
    // 128 reads with 1.
    auto param = make(kind, setCode, setCode - 127);
    param->setValue("before");
    if (request.isEmpty()) {
        // A refused value throws ParameterError before any byte goes out, and the value set
        // earlier stays.
        QVERIFY_THROWS_EXCEPTION(ParameterError, param->writeToTerminal(value));
        QCOMPARE(term.requests.size(), 0);
        QCOMPARE(param->value(), QByteArray("before"));
        return;
    }
    param->writeToTerminal(value);
    QCOMPARE(term.requestsHex(), QStringList { request });
    QCOMPARE(param->value(), value);
}

void tst_ParamClasses::floatReadWrite()
{
    reset();
    // 164 and 37 are the write and read codes TerminalParams gives ADCFactor.
    FloatParameter factor(registry, 164, 37);
    term.values.insert(37, hex("00 00 80 3F"));
    QCOMPARE(factor.readFloat(), 1.0f);
    QCOMPARE(factor.value(), QByteArray("1"));
    factor.writeFloat(1.0f); // read and unchanged: nothing goes out
    QCOMPARE(term.requestsHex(), QStringList { "25" });
    factor.writeFloat(2.5f);
    // 2.5f is 0x40200000, sent little-endian after write code A4 and length 04.
    QCOMPARE(term.requestsHex(), (QStringList { "25", "A4 04 00 00 20 40" }));
    QCOMPARE(factor.floatValue(), 2.5f);
}

void tst_ParamClasses::propRead_data()
{
    QTest::addColumn<QByteArray>("reply"); // "-": no answer
    QTest::addColumn<bool>("sms");
    QTest::addColumn<bool>("gprs");
    QTest::addColumn<bool>("owner");

    // Bit 7 (0x80) must be set for any flag to count; sms is bit 0, gprs bit 1 and owner bit 3, so
    // 0x83 gives sms and gprs.
    QTest::newRow("0x83 sms gprs") << QByteArray("83") << true << true << false;
    QTest::newRow("0x03 bit 7 clear") << QByteArray("03") << false << false << false;
    QTest::newRow("0x8B all") << QByteArray("8B") << true << true << true;
    // Bit 2 is tied to no flag, so 0x84 sets none of the three.
    QTest::newRow("0x84 bit 2 ignored") << QByteArray("84") << false << false << false;
    QTest::newRow("0x0B bit 7 clear") << QByteArray("0B") << false << false << false;
    // With no answer the flags keep what they were: all set, from the store.
    QTest::newRow("silent keeps") << QByteArray("-") << true << true << true;
}

void tst_ParamClasses::propRead()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, sms);
    QFETCH(bool, gprs);
    QFETCH(bool, owner);
    reset();
    EventFlagsParameter prop(registry, 156, 29);
    prop.setSms(true);
    prop.setGprs(true);
    prop.setSmsOwner(true);
    if (reply != "-")
        term.values.insert(29, hex(reply.constData()));
    prop.readFromTerminal();
    // 29 is 0x1D.
    QCOMPARE(term.requests.first(), QByteArray("\x1D"));
    QCOMPARE(prop.sms(), sms);
    QCOMPARE(prop.gprs(), gprs);
    QCOMPARE(prop.smsOwner(), owner);
    // flagsByte keeps the raw reply byte even when bit 7 is clear and the flags read false.
    if (reply != "-")
        QCOMPARE(prop.flagsByte(), quint8(hex(reply.constData()).at(0)));
}

void tst_ParamClasses::propFlags_data()
{
    QTest::addColumn<bool>("sms");
    QTest::addColumn<bool>("gprs");
    QTest::addColumn<bool>("owner");
    QTest::addColumn<QString>("request");

    // With any flag set bit 7 goes out too; with none the whole byte is 00, not 80.
    QTest::newRow("sms only") << true << false << false << "9C 01 81";
    QTest::newRow("gprs only") << false << true << false << "9C 01 82";
    QTest::newRow("owner only") << false << false << true << "9C 01 88";
    QTest::newRow("all") << true << true << true << "9C 01 8B";
    QTest::newRow("none") << false << false << false << "9C 01 00";
}

void tst_ParamClasses::propFlags()
{
    QFETCH(bool, sms);
    QFETCH(bool, gprs);
    QFETCH(bool, owner);
    QFETCH(QString, request);
    reset();
    EventFlagsParameter prop(registry, 156, 29);
    term.values.insert(29, hex("7F"));
    // 0x7F has every low bit set and bit 7 clear, so a setter that merged into it would send wrong
    // bits.
    prop.readFromTerminal(); // a stale byte the setters must not build on
    // Only the writes below are counted.
    term.requests.clear();
    prop.setSms(sms);
    prop.setGprs(gprs);
    prop.setSmsOwner(owner);
    prop.writeToTerminal();
    prop.writeToTerminal(); // flags are always sent, changed or not
    QCOMPARE(term.requestsHex(), (QStringList { request, request }));
}

void tst_ParamClasses::digitalInputs()
{
    reset();
    DigitalInputsParameter inputs(registry, 170, 43);
    term.values.insert(43, hex("05"));
    // Bit i of the reply is input i, so 0x05 sets inputs 0 and 2.
    inputs.readFromTerminal();
    QCOMPARE(QList<bool>({ inputs.state(0), inputs.state(1), inputs.state(2), inputs.state(3) }),
        QList<bool>({ true, false, true, false }));
    QCOMPARE(inputs.stateByte(), quint8(0x05));

    term.values.remove(43);
    inputs.readFromTerminal(); // no answer: the states stay
    QVERIFY(inputs.state(0) && inputs.state(2));

    for (int i = 0; i < 4; ++i)
        inputs.setState(i, i == 1 || i == 3);
    QCOMPARE(inputs.stateByte(), quint8(0x0A));
    // Indexes outside 0..3 are ignored, leaving the byte as it was.
    inputs.setState(4, true); // no fifth input
    inputs.setState(-1, true);
    QCOMPARE(inputs.stateByte(), quint8(0x0A));

    inputs.setState(0, true);
    inputs.setState(1, false);
    inputs.setState(2, false);
    inputs.setState(3, true);
    term.requests.clear();
    inputs.writeToTerminal();
    // Inputs 0 and 3 give 0x09, sent with write code 170 = 0xAA.
    QCOMPARE(term.requestsHex(), QStringList { "AA 01 09" });

    inputs.setName(2, QStringLiteral("Дверь"));
    // A name for a missing input is dropped and reading it gives an empty string.
    inputs.setName(9, QStringLiteral("никуда"));
    QCOMPARE(inputs.name(2), QStringLiteral("Дверь"));
    QCOMPARE(inputs.name(9), QString());
}

void tst_ParamClasses::writeRule_data()
{
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<bool>("loadAfterRead");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("sent");

    const QStringList read { "01" };
    QTest::newRow("read, same value") << true << false << QByteArray("abc") << read;
    QTest::newRow("read, changed") << true << false << QByteArray("abd") << QStringList { "01", "80 03 61 62 64" };
    // The terminal still holds what the file gave back: nothing to send.
    QTest::newRow("read, then loaded") << true << true << QByteArray("abc") << read;
    QTest::newRow("never read") << false << false << QByteArray("abc") << QStringList { "80 03 61 62 63" };
}

void tst_ParamClasses::writeRule()
{
    QFETCH(bool, readFirst);
    QFETCH(bool, loadAfterRead);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, sent);
    reset();
    TextParameter version(registry, 128, 1);
    version.setValue("abc");
    // This reply is raw text, not run through hex(), since the bytes are plain ASCII.
    term.values.insert(1, "abc");
    if (readFirst)
        version.readFromTerminal();
    if (loadAfterRead) {
        version.loadFromStore(); // no store: the value stays, the read is forgotten
        QCOMPARE(version.value(), QByteArray("abc"));
        QVERIFY(!version.isSynced());
    }
    // A write goes out unless the last read returned exactly the bytes being written; the value
    // takes the written bytes either way.
    version.writeToTerminal(written);
    QCOMPARE(term.requestsHex(), sent);
    QCOMPARE(version.value(), written);
}

void tst_ParamClasses::doubleReads()
{
    reset();
    WordParameter port(registry, 135, 8);
    DWordParameter distance(registry, 142, 15);
    term.values.insert(8, hex("90 1F"));
    term.values.insert(15, hex("00 00 00 80"));
    QCOMPARE(port.readWord(), quint16(8080));
    QCOMPARE(distance.readDWord(), quint32(2147483648u));
    // readWord and readDWord each send their read request twice, so four requests for two values.
    QCOMPARE(term.requestsHex(), (QStringList { "08", "08", "0F", "0F" }));
}

void tst_ParamClasses::storeBinding()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath(QStringLiteral("store.xml")));
    store.open();
    store.writeString("Params", "Lat", "abc");
    store.writeString("Params", "Lon", "-37.5");
    store.writeString("Params", "Ev_sms", "1");
    // The flag keys are the parameter key plus "_sms", "_gprs" and "_sms_owner".
    store.writeString("Params", "Ev_gprs", "true"); // only "1" is true
    store.writeString("Params", "Ev_sms_owner", "1");
    // Input keys are numbered from 1: In_DS2 is state(1), and In_DS3Name is name(2).
    store.writeString("Params", "In_DS2", "1");
    store.writeString("Params", "In_DS3Name", QStringLiteral("Дверь"));
    reset();

    FloatParameter lat(registry, 144, 17, &store, "Params", "Lat");
    FloatParameter lon(registry, 145, 18, &store, "Params", "Lon");
    EventFlagsParameter event(registry, 156, 29, &store, "Params", "Ev");
    DigitalInputsParameter inputs(registry, 170, 43, &store, "Params", "In");
    // Text that does not parse as a float gives 0 and hasValue false, while "-37.5" loads.
    QCOMPARE(lat.floatValue(), 0.0f);
    QCOMPARE(lon.floatValue(), -37.5f);
    QVERIFY(!lat.hasValue()); // a damaged text is no value
    QVERIFY(lon.hasValue());
    QCOMPARE(QList<bool>({ event.sms(), event.gprs(), event.smsOwner() }), QList<bool>({ true, false, true }));
    QCOMPARE(event.flagsByte(), quint8(0)); // loading leaves the byte to the setters
    QCOMPARE(QList<bool>({ inputs.state(0), inputs.state(1), inputs.state(2), inputs.state(3) }),
        QList<bool>({ false, true, false, false }));
    // Inputs with no stored name get "Датчик n", numbered from 1.
    QCOMPARE(QStringList({ inputs.name(0), inputs.name(1), inputs.name(2), inputs.name(3) }),
        QStringList(
            { QStringLiteral("Датчик 1"), QStringLiteral("Датчик 2"), QStringLiteral("Дверь"), QStringLiteral("Датчик 4") }));
    // Only the four parameters made here are alive, so the registry lists exactly these.
    QCOMPARE(registry.parameters().size(), 4);

    lat.setFloatValue(55.123f);
    lat.saveToStore();
    event.setGprs(true);
    event.saveToStore();
    inputs.saveToStore();
    // The saved text is the double view of 55.123f to 15 significant digits, the same as the
    // decode rows.
    QCOMPARE(store.readString("Params", "Lat"), QStringLiteral("55.1230010986328"));
    QCOMPARE(store.readString("Params", "Ev_gprs"), QStringLiteral("1"));
    QCOMPARE(store.readString("Params", "In_DS1"), QStringLiteral("0"));
    // The default name is written back like one loaded from the file.
    QCOMPARE(store.readString("Params", "In_DS4Name"), QStringLiteral("Датчик 4"));
    store.close();
}

void tst_ParamClasses::storeWithoutKey()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath(QStringLiteral("store.xml")));
    store.open();
    store.writeString("Params", "", "x");
    reset();
    // With an empty key or an empty section the parameter neither reads nor writes the store.
    TextParameter noKey(registry, 128, 1, &store, "Params", "");
    TextParameter noSection(registry, 128, 1, &store, "", "ProgrammVersion");
    term.values.insert(1, "abc");
    noKey.readFromTerminal();
    noKey.saveToStore();
    noSection.setValue("v");
    noSection.saveToStore();
    // The default comes back, so nothing was written under an empty section.
    QCOMPARE(store.readString("", "ProgrammVersion", "none"), QStringLiteral("none"));
    // Unlike a load with no store at all in writeRule, this load keeps both the value read and the
    // read itself, so the equal write below sends nothing.
    noKey.loadFromStore();
    QCOMPARE(noKey.value(), QByteArray("abc"));
    term.requests.clear();
    noKey.writeToTerminal("abc"); // the terminal holds these bytes already
    QCOMPARE(term.requestsHex(), QStringList());
    noKey.writeToTerminal("abd");
    QCOMPARE(term.requestsHex(), QStringList { "80 03 61 62 64" });
    store.close();
}

void tst_ParamClasses::cyrillicRoundTrip()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath(QStringLiteral("store.xml")));
    store.open();
    store.writeString("Params", "APN", QStringLiteral("Интернет"));
    store.writeString("Params", "Bad", QStringLiteral("中文"));
    reset();
    TextParameter apn(registry, 136, 9, &store, "Params", "APN");
    TextParameter bad(registry, 128, 1, &store, "Params", "Bad");
    // The store holds Unicode text; the value is its Windows-1251 bytes, eight for eight letters.
    QCOMPARE(apn.value(), QByteArray("\xC8\xED\xF2\xE5\xF0\xED\xE5\xF2"));
    // Text with characters Windows-1251 lacks is not loaded, leaving the value empty.
    QVERIFY(bad.value().isEmpty()); // cannot be held in Windows-1251: not loaded
    apn.writeToTerminal(apn.value());
    QCOMPARE(term.requestsHex(), QStringList { "88 08 C8 ED F2 E5 F0 ED E5 F2" });
    apn.saveToStore();
    QCOMPARE(store.readString("Params", "APN"), QStringLiteral("Интернет"));
    store.close();

    // № is B9 and € is 88 in Windows-1251.
    QCOMPARE(Win1251::encode(QStringLiteral("№ €")), QByteArray("\xB9\x20\x88"));
    QVERIFY_THROWS_EXCEPTION(ParameterError, Win1251::encode(QStringLiteral("a☺")));
    // A character outside the Basic Multilingual Plane, taking two UTF-16 units, is refused as
    // well.
    QVERIFY_THROWS_EXCEPTION(ParameterError, Win1251::encode(QStringLiteral("\U0001F600")));
}

void tst_ParamClasses::terminalParamsOrder()
{
    // Registration order is construction order, so the table below lists the objects
    // TerminalParams builds, in order.
    TerminalParams params(nullptr, [this](const QByteArray &r) { return term.transact(r); });
    struct Row
    {
        const char *name;
        quint8 get, set;
        bool stored;
    };
    const Row expected[] = {
        { "ProgrammVersion", 1, 128, true },
        { "BasePhone", 2, 129, true },
        { "BasePassword", 3, 130, true },
        { "OwnerPhone", 4, 131, true },
        { "OwnerPassword", 5, 132, true },
        { "DialingPhone", 6, 133, true },
        { "IPAddr", 7, 134, true },
        { "IPPort", 8, 135, true },
        { "APN", 9, 136, true },
        { "APN_Login", 10, 137, true },
        { "APN_Password", 11, 138, true },
        { "Timer", 13, 140, true },
        { "Distance", 15, 142, true },
        { "PerimeterLatitude", 17, 144, true },
        { "PerimeterLongitude", 18, 145, true },
        { "PerimeterRadius", 19, 146, true },
        { "Speed", 25, 152, true },
        { "VoltageMIN", 21, 148, true },
        { "VoltageMAX", 23, 150, true },
        { "ParkingTime", 27, 154, true },
        { "ActivationProp", 29, 156, true },
        { "ReloadProp", 30, 157, true },
        { "TimerProp", 14, 141, true },
        { "DistanceProp", 16, 143, true },
        { "VoltageMaxProp", 24, 151, true },
        { "VoltageMinProp", 22, 149, true },
        { "SpeedProp", 26, 153, true },
        { "PerimetrINProp", 39, 166, true },
        { "PerimetrOUTProp", 40, 167, true },
        { "ParkingProp", 28, 155, true },
        { "AlarmProp", 32, 159, true },
        { "DSensorsProp", 44, 171, true },
        { "DSensor", 43, 170, true },
        { "InputsState", 45, 0, false },
        { "SIMCCID", 12, 0, false },
        { "IMEI", 41, 0, false },
        { "ADCFactor", 37, 164, false },
        { "SerialNumber", 38, 165, false },
        { "FirmwareVersion", 125, 0, false },
        { "ADCValue", 36, 0, false },
    };
    // The settings file keeps this order: a new parameter may only follow.
    const int known = int(std::size(expected));
    // There is one object per declaration, and only the listed prefix is checked, leaving room for
    // parameters added at the end.
    QCOMPARE(params.parameterCount(), int(ParamDecls::All.size()));
    QVERIFY(params.parameterCount() >= known);
    for (int i = 0; i < known; ++i) {
        const Parameter *p = params.parameters().at(i);
        const Row &row = expected[i];
        QCOMPARE(p->readCode(), row.get);
        QCOMPARE(p->writeCode(), row.set);
        // Stored parameters use their name as key in section "Params"; the rest, ADCFactor and
        // SerialNumber included though they have write codes, have neither.
        QCOMPARE(p->key(), row.stored ? QString::fromLatin1(row.name) : QString());
        QCOMPARE(p->section(), row.stored ? QStringLiteral("Params") : QString());
    }
    // Index 32 is the DSensor row and 39 the last, ADCValue; at<> must return those same objects.
    QCOMPARE(params.parameters().at(32), &params.at<ParamId::DigitalInputs>());
    QCOMPARE(params.parameters().at(39), &params.at<ParamId::AdcValue>());
}

void tst_ParamClasses::registryKeepsLivingObjects()
{
    // A loop over the list (loading a file, saving one) must never reach an
    // object that is gone.
    ParameterRegistry own;
    // Constructing a parameter on a registry appends it to the list.
    TextParameter first(own, 128, 1);
    {
        // Its destructor takes it out of the list, so the next one follows first directly.
        WordParameter gone(own, 135, 8);
        QCOMPARE(own.parameters(), (QList<Parameter *> { &first, &gone }));
    }
    TextParameter last(own, 129, 2);
    QCOMPARE(own.parameters(), (QList<Parameter *> { &first, &last }));
    QCOMPARE(own.parameterCount(), 2);
}

QTEST_GUILESS_MAIN(tst_ParamClasses)
#include "tst_paramclasses.moc"
