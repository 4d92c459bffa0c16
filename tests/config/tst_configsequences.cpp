/*
 * Exercises the terminal configuration code through whole sequences: a FakeTerminal is loaded with
 * raw answers keyed by read code, TerminalParams sends each request through its transact(), and
 * ConfigReader, ConfigWriter and ParamsFile move values between that terminal, a CellMap of grid
 * cells and an XML settings file. init() rebuilds the fake terminal, the parameters and the
 * progress log before every test, so no answers, request log or value origins carry over. Each
 * test then compares the requests the terminal saw, as upper-case hex strings, with an expected
 * sequence and checks the cells, captions, origins and synced states left behind. ConfigProgress
 * either logs its positions into the positions list or carries a stop predicate that cuts a run
 * short. The last tests check the CellNumbers conversions and the CCID and serial-number text
 * conversions on their own.
 */
#include "FakeTerminal.h"
#include "TypedCells.h"

#include "config/CellMap.h"
#include "config/CellNumbers.h"
#include "config/ConfigProgress.h"
#include "config/ConfigReader.h"
#include "config/ConfigTable.h"
#include "config/ConfigWriter.h"
#include "config/IdentityText.h"
#include "config/ParamsFile.h"
#include "config/TerminalParams.h"
#include "settings/XmlStore.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cstring>
#include <memory>
#include <set>

namespace {
// Copies the float's four bytes in host order, the form the fake terminal returns for float values
// such as 0x25 and 0x11.
QByteArray floatBytes(float f)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &f, 4);
    return b;
}
QString floatHex(float f)
{
    // Formats the bytes as space-separated upper-case hex, the same form requestsHex() produces,
    // so a float can be spliced into an expected request.
    return QString::fromLatin1(floatBytes(f).toHex(' ').toUpper());
}

// The 44 read requests of one reading, in order.
const QStringList ReadOrder = { "01", "7D", "0C", "29", "25", "26", "02", "03", "04", "05", "06", "07", "08", "08", "09", "0A",
    "0B", "0D", "0F", "0F", "11", "12", "13", "13", "19", "19", "17", "17", "15", "15", "1B", "0E", "1D", "1E", "10", "18", "16",
    "1A", "27", "28", "1C", "20", "2C", "2B" };

// The 64 keys of the section "Params", in the order they are written.
QStringList storedKeys()
{
    // Twenty plain keys, then 12 flag keys with three suffixes each (36), then 8 sensor keys: 64
    // in all, in the order a save must write them.
    QStringList keys = { "ProgrammVersion", "BasePhone", "BasePassword", "OwnerPhone", "OwnerPassword", "DialingPhone", "IPAddr",
        "IPPort", "APN", "APN_Login", "APN_Password", "Timer", "Distance", "PerimeterLatitude", "PerimeterLongitude",
        "PerimeterRadius", "Speed", "VoltageMIN", "VoltageMAX", "ParkingTime" };
    for (const char *prop : { "ActivationProp", "ReloadProp", "TimerProp", "DistanceProp", "VoltageMaxProp", "VoltageMinProp",
             "SpeedProp", "PerimetrINProp", "PerimetrOUTProp", "ParkingProp", "AlarmProp", "DSensorsProp" })
        for (const char *suffix : { "_sms", "_gprs", "_sms_owner" })
            keys << QString::fromLatin1(prop) + QString::fromLatin1(suffix);
    for (int i = 1; i <= 4; ++i)
        keys << QStringLiteral("DSensor_DS%1").arg(i) << QStringLiteral("DSensor_DS%1Name").arg(i);
    return keys;
}

// Parses the file directly rather than through XmlStore, so the order of elements on disk is
// checked, not just their values.
QStringList sectionKeys(const QString &fileName)
{
    QFile file(fileName);
    // An absent or unreadable file yields an empty list; saveRefusesBadCell relies on this to show
    // that nothing was written.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList keys;
    bool inParams = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Every start element while inside Params is taken as a key, so the list follows document
        // order and keeps duplicates.
        if (xml.isStartElement() && xml.name() == QLatin1String("Params"))
            inParams = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("Params"))
            inParams = false;
        else if (xml.isStartElement() && inParams)
            keys << xml.name().toString();
    }
    return keys;
}
QStringList sectionValues(XmlStore &store)
{
    QStringList values;
    // Reads all 64 stored keys and marks an absent one as "(missing)", so two snapshots differ if
    // a key disappears between saves.
    store.open();
    for (const QString &key : storedKeys())
        values << store.readString("Params", key, "(missing)");
    store.close();
    return values;
}
} // namespace

// Reading, writing and the parameter file as sequences of requests on the
// wire and values in the cells.
class tst_ConfigSequences : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts with a fresh terminal and parameter
    // set.
    void init();

    void readSendsTheRequestsInOrder();
    void readShowsValues();
    void readStopsAtSilence_data();
    void readStopsAtSilence();
    void stopEndsAfterCurrentRequest();
    void writeAfterRead_data();
    void writeAfterRead();
    void writeFresh_data();
    void writeFresh();
    void writeNothingWithoutValues();
    void writeRefusesBadCell_data();
    void writeRefusesBadCell();
    void saveLoadRoundTrip();
    void missingSection();
    void saveRefusesBadCell();
    void windowsToolFile();
    void gridConversions_data();
    void gridConversions();
    void decodeCCID_data();
    void decodeCCID();

private:
    // Loads term->values with one answer per read code; the expected cell values in
    // readShowsValues are derived from these bytes.
    void fillTerminal();
    // A map holding just the two cells a writing needs before it accepts anything else.
    CellMap validCells();
    // The transport lambda in params dereferences this pointer, so the terminal must outlive the
    // parameters.
    std::unique_ptr<FakeTerminal> term;
    std::unique_ptr<TerminalParams> params;
    // Positions reported by progress(), in the order they arrive.
    QList<int> positions;
    ConfigProgress progress();
};

void tst_ConfigSequences::init()
{
    term = std::make_unique<FakeTerminal>();
    // No settings store here; the lambda forwards each request to the current fake terminal and
    // returns its answer.
    params = std::make_unique<TerminalParams>(nullptr, [this](const QByteArray &r) { return term->transact(r); });
    positions.clear();
}

ConfigProgress tst_ConfigSequences::progress()
{
    // Sized by the parameter count; every position reported is appended to positions for later
    // checks.
    return ConfigProgress(params->parameterCount(), [this](int p) { positions << p; });
}

void tst_ConfigSequences::fillTerminal()
{
    auto &v = term->values;
    v[0x01] = "HW-2";
    v[0x7D] = "1.2.7";
    // Stored with each digit pair swapped, as on the wire; readShowsValues expects it swapped
    // back.
    v[0x0C] = "98700110325476981032"; // pairs swapped
    v[0x29] = "356938035643809";
    v[0x25] = floatBytes(1.02351f);
    v[0x26] = "A12123456";
    v[0x02] = "+79001234567";
    v[0x03] = "1234";
    v[0x04] = "+79007654321";
    v[0x05] = "4321";
    v[0x06] = "+79005550000";
    v[0x07] = hex("C0 A8 01 0A");
    // Little-endian 0x1F90, shown as port 8080.
    v[0x08] = hex("90 1F");
    v[0x09] = "internet";
    v[0x0A] = "gdata";
    v[0x0B] = "gdata";
    // Little-endian 0x0001E240 is 123456 seconds: 1 day (86400), 10 hours (36000), 17 minutes
    // (1020) and 36 seconds, shown as "01/10/17/36".
    v[0x0D] = hex("40 E2 01 00");
    // 0x2710 is a distance of 10000.
    v[0x0F] = hex("10 27 00 00");
    v[0x11] = floatBytes(55.123f);
    v[0x12] = floatBytes(37.5f);
    // 0x01F4 is a radius of 500.
    v[0x13] = hex("F4 01");
    v[0x19] = hex("3C 00");
    // 0x2EE8 is 12008 millivolts, shown as 12.008 V; 0x1770 below is 6000, shown as 6.0.
    v[0x17] = hex("E8 2E");
    v[0x15] = hex("70 17");
    v[0x1B] = hex("FF FF FF FF");
    const char *flags[] = { "83", "03", "8B", "81", "82", "88", "80", "0B", "89", "8A", "84", "85" };
    // The twelve flag codes, in the order they appear near the end of ReadOrder; flags[i] is the
    // answer to codes[i].
    const quint8 codes[] = { 0x0E, 0x1D, 0x1E, 0x10, 0x18, 0x16, 0x1A, 0x27, 0x28, 0x1C, 0x20, 0x2C };
    for (int i = 0; i < 12; ++i)
        v[codes[i]] = hex(flags[i]);
    // Bits 0 and 3 set: inputs 1 and 4 are on, inputs 2 and 3 off.
    v[0x2B] = hex("09");
}

// The grid's start values hold a distance and a radius below their limits,
// which a writing refuses; these are the smallest it takes.
CellMap tst_ConfigSequences::validCells()
{
    CellMap cells;
    typeInto(*params, cells, { "distance", 0 }, qint64(100));
    typeInto(*params, cells, { "perimeterZone", 2 }, qint64(1));
    return cells;
}

void tst_ConfigSequences::readSendsTheRequestsInOrder()
{
    fillTerminal();
    CellMap cells;
    ConfigProgress bar = progress();
    // Reading twice with the same cells and bar shows that a second reading still sends the full
    // sequence, not just what is missing.
    for (int run = 0; run < 2; ++run) {
        term->requests.clear();
        QCOMPARE(ConfigReader::run(*params, cells, bar).outcome, ConfigResult::Done);
        QCOMPARE(term->requestsHex(), ReadOrder);
    }
    // Each answered step moves the bar by 3.
    QCOMPARE(bar.stepSize(), 3);
    // The bar starts at 0, peaks at 100 and is reset to 0 when a reading ends.
    QCOMPARE(positions.first(), 0);
    QCOMPARE(positions.last(), 0);
    QCOMPARE(*std::max_element(positions.begin(), positions.end()), 100);
}

void tst_ConfigSequences::readShowsValues()
{
    fillTerminal();
    CellMap cells;
    // A caption set before reading, checked at the end to show that a reading leaves captions
    // alone.
    cells.setCaption({ "inputs", 1 }, QStringLiteral("Дверь"));
    ConfigProgress bar = progress();
    ConfigReader::run(*params, cells, bar);

    auto cell = [&](const char *row, int e = 0) { return cells.value({ QString::fromLatin1(row), e }); };
    QCOMPARE(cell("hardwareVersion"), QVariant("HW-2"));
    QCOMPARE(cell("firmwareVersion"), QVariant("1.2.7"));
    // The swapped pairs from 0x0C are swapped back.
    QCOMPARE(cell("simCcid"), QVariant("89071001234567890123"));
    QCOMPARE(cell("imei"), QVariant("356938035643809"));
    // QCOMPARE compares doubles fuzzily; the float 1.02351f is shown rounded to three decimals as
    // 1.024.
    QCOMPARE(cell("adcFactor").toDouble(), 1.024);
    // The nine stored characters are split into the spaced form the grid shows.
    QCOMPARE(cell("serialNumber"), QVariant("A 12 123456"));
    // Editor 1 of the owner row is the password answered for 0x05.
    QCOMPARE(cell("owner", 1), QVariant("4321"));
    QCOMPARE(cell("server"), QVariant("192.168.1.10"));
    QCOMPARE(cell("server", 1), QVariant("8080"));
    QCOMPARE(cell("apn", 0), QVariant("internet"));
    QCOMPARE(cell("timer"), QVariant("01/10/17/36"));
    QCOMPARE(cell("distance").toLongLong(), 10000);
    QCOMPARE(cell("perimeterZone", 0).toDouble(), 55.123);
    QCOMPARE(cell("perimeterZone", 2).toLongLong(), 500);
    QCOMPARE(cell("speed").toLongLong(), 60);
    QCOMPARE(cell("voltageMax").toDouble(), 12.008);
    QCOMPARE(cell("voltageMin").toDouble(), 6.0);
    QCOMPARE(cell("parkingTime"), QVariant("00/00/00/00"));
    // TimerProp 0x83, ActivationProp 0x03 (bit 7 clear), ReloadProp 0x8B.
    QCOMPARE(cell("timerFlags", 0), QVariant(true));
    QCOMPARE(cell("timerFlags", 2), QVariant(false));
    QCOMPARE(cell("activationFlags", 0), QVariant(false));
    QCOMPARE(cell("reloadFlags", 2), QVariant(true));
    // From the 0x09 inputs byte: bits 0 and 3 give inputs 0 and 3 on, input 1 off.
    QCOMPARE(cell("inputs", 0), QVariant(true));
    QCOMPARE(cell("inputs", 3), QVariant(true));
    QCOMPARE(cell("inputs", 1), QVariant(false));
    QCOMPARE(cells.caption({ "inputs", 1 }), QStringLiteral("Дверь")); // reading leaves the names
}

void tst_ConfigSequences::readStopsAtSilence_data()
{
    QTest::addColumn<int>("silentCode"); // the first request the terminal leaves unanswered
    QTest::addColumn<int>("answered"); // values read before it

    QTest::newRow("silent from the start") << 0x01 << 0;
    // 12 requests precede the first 08 in ReadOrder, so 12 values are answered before the silence.
    QTest::newRow("a number, asked once") << 0x08 << 12;
    // Silence on the last code leaves every other value answered.
    QTest::newRow("the last value") << 0x2B << int(ConfigTable::readOrder().size()) - 1;
}

void tst_ConfigSequences::readStopsAtSilence()
{
    QFETCH(int, silentCode);
    QFETCH(int, answered);
    fillTerminal();
    // Removing the answer makes the terminal silent for that code.
    term->values.remove(quint8(silentCode));
    CellMap cells;
    // What the page showed before: a cut reading leaves it, greyed, rather
    // than filling it with values the terminal never gave.
    cells.setValue({ "parkingTime", 0 }, "01/02/03/04");
    ConfigProgress bar = progress();
    const ConfigResult result = ConfigReader::run(*params, cells, bar);

    QCOMPARE(result.outcome, ConfigResult::Unanswered);
    QCOMPARE(result.done, answered);
    QCOMPARE(result.total, ConfigTable::readOrder().size());
    // Formats the code like requestsHex() does, for example 8 as "08" and 0x2B as "2B".
    const QString code = QStringLiteral("%1").arg(silentCode, 2, 16, QLatin1Char('0')).toUpper();
    // indexOf finds the first occurrence, so a code asked twice is cut at its first request.
    QStringList expected = ReadOrder.mid(0, ReadOrder.indexOf(code));
    // The unanswered request is repeated Link::MaxFrames times before the reading gives up.
    for (int i = 0; i < Link::MaxFrames; ++i)
        expected << code;
    QCOMPARE(term->requestsHex(), expected);
    const QList<ConfigField> &fields = ConfigTable::readOrder();
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(params->param(fields.at(i).id()).origin(), i < answered ? ValueOrigin::Terminal : ValueOrigin::Unanswered);
    // Parking time is the field at read position 24, so the old text is replaced only when more
    // than 24 values were answered.
    QCOMPARE(cells.value({ "parkingTime", 0 }), QVariant(answered > 24 ? "00/00/00/00" : "01/02/03/04"));
    // The bar is reset to 0 even when a reading ends early.
    QCOMPARE(positions.last(), 0);
}

void tst_ConfigSequences::stopEndsAfterCurrentRequest()
{
    fillTerminal();
    CellMap cells;
    int steps = 0;
    // No position callback; the stop predicate returns true on its third call, and the reading
    // ends after the request it is on.
    ConfigProgress bar(params->parameterCount(), {}, [&] { return ++steps == 3; });
    QCOMPARE(ConfigReader::run(*params, cells, bar).outcome, ConfigResult::Stopped);
    // Three cells shown (the firmware version rides with the first): 01 7D 0C 29.
    QCOMPARE(term->requestsHex(), ReadOrder.mid(0, 4));
    QCOMPARE(cells.value({ "imei", 0 }), QVariant("356938035643809"));
    QVERIFY(!cells.value({ "serialNumber", 0 }).isValid());

    steps = 0;
    term->requests.clear();
    // These three are the only values typed; the imei and other values read before the stop are
    // not resent.
    typeInto(*params, cells, { "hardwareVersion", 0 }, "HW-9");
    typeInto(*params, cells, { "distance", 0 }, qint64(100));
    typeInto(*params, cells, { "perimeterZone", 2 }, qint64(1));
    // This time the stop comes on the second call.
    ConfigProgress writeBar(params->parameterCount(), {}, [&] { return ++steps == 2; });
    QCOMPARE(ConfigWriter::run(*params, cells, writeBar).outcome, ConfigResult::Stopped);
    // Only what was typed goes (the serial number was never read): the
    // version, then the distance, and the stop comes after that request.
    QCOMPARE(term->requestsHex(), (QStringList { "80 04 48 57 2D 39", "8E 04 64 00 00 00" }));
}

void tst_ConfigSequences::writeAfterRead_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<QString>("editRow");
    QTest::addColumn<QVariant>("edit");
    // Extra requests expected ahead of the 13 flag and input requests, which a writing after a
    // reading always sends.
    QTest::addColumn<QStringList>("before"); // requests ahead of the 13 always sent

    QTest::newRow("unchanged, three decimals") << 55.123f << 37.5f << "" << QVariant() << QStringList();
    // Shown cut to three decimals, the terminal's float stays where it was.
    QTest::newRow("more decimals, unchanged, stay") << 55.7522f << -37.1234f << "" << QVariant() << QStringList();
    QTest::newRow("negative three decimals unchanged") << 55.123f << -37.122f << "" << QVariant() << QStringList();
    // 55.1235f is shown as 55.124, but because it was not edited the float read from the terminal
    // is kept and not resent.
    QTest::newRow("half a thousandth, unchanged, stays") << 55.1235f << 37.5f << "" << QVariant() << QStringList();
    // Only the edited value goes out; in these rows each write code is 0x7F above its read code
    // (latitude 11 read, 90 written).
    QTest::newRow("latitude typed") << 55.7522f << 37.5f << "perimeterZone" << QVariant(55.75)
                                    << QStringList { "90 04 " + floatHex(55.75f) };
    // 90 is 0x005A, two bytes little-endian.
    QTest::newRow("speed 60 to 90") << 55.123f << 37.5f << "speed" << QVariant(qint64(90)) << QStringList { "98 02 5A 00" };
    // "8081" typed as text is sent as 0x1F91.
    QTest::newRow("port as text") << 55.123f << 37.5f << "server/1" << QVariant("8081") << QStringList { "87 02 91 1F" };
    // 13.8 V becomes 13800 mV, 0x35E8.
    QTest::newRow("voltage 13.8") << 55.123f << 37.5f << "voltageMax" << QVariant(13.8) << QStringList { "96 02 E8 35" };
    // 12.3456 V becomes 12346 mV (0x303A), rounded to whole millivolts.
    QTest::newRow("voltage 12.3456") << 55.123f << 37.5f << "voltageMax" << QVariant(12.3456) << QStringList { "96 02 3A 30" };
    // The spaces are removed before sending: "B34654321" goes out as nine ASCII bytes.
    QTest::newRow("serial number") << 55.123f << 37.5f << "serialNumber" << QVariant("B 34 654321")
                                   << QStringList { "A5 09 42 33 34 36 35 34 33 32 31" };
    // An empty address is sent as four zero bytes.
    QTest::newRow("empty address") << 55.123f << 37.5f << "server" << QVariant(QString()) << QStringList { "86 04 00 00 00 00" };
}

void tst_ConfigSequences::writeAfterRead()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(QString, editRow);
    QFETCH(QVariant, edit);
    QFETCH(QStringList, before);
    fillTerminal();
    // Overrides the coordinates fillTerminal set, so each row reads its own latitude and
    // longitude.
    term->values[0x11] = floatBytes(latitude);
    term->values[0x12] = floatBytes(longitude);
    CellMap cells;
    ConfigProgress bar = progress();
    ConfigReader::run(*params, cells, bar);
    if (!editRow.isEmpty()) {
        const QStringList parts = editRow.split('/');
        // An edit row of the form "row/editor" picks a cell other than editor 0; without a slash
        // editor 0 is used.
        typeInto(*params, cells, { parts.at(0), parts.value(1, "0").toInt() }, edit);
    }
    term->requests.clear();
    // The reading's bar is reused for the writing.
    QCOMPARE(ConfigWriter::run(*params, cells, bar).outcome, ConfigResult::Done);

    // The flags go back as the booleans make them: a byte read with bit 7
    // clear returns as 00.
    const QStringList always = { "9C 01 00", "9D 01 8B", "8D 01 83", "8F 01 81", "97 01 82", "95 01 88", "99 01 00", "A6 01 00",
        "A7 01 89", "9B 01 8A", "9F 01 00", "AB 01 81", "AA 01 09" };
    QCOMPARE(term->requestsHex(), before + always);
}

void tst_ConfigSequences::writeFresh_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("editor");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("request");

    QTest::newRow("Null address") << "server" << 0 << QVariant() << "86 04 00 00 00 00";
    // An empty phone goes out as a zero length byte with no payload.
    QTest::newRow("Null phone") << "base" << 0 << QVariant() << "81 00";
    QTest::newRow("serial number") << "serialNumber" << 0 << QVariant("A 12 123456") << "A5 09 41 31 32 31 32 33 34 35 36";
    // The text is sent with its length, four bytes, one per character in Windows-1251.
    QTest::newRow("Cyrillic APN") << "apn" << 0 << QVariant(QStringLiteral("Тест")) << "88 04 D2 E5 F1 F2";
    // 3000000000 is 0xB2D05E00, sent little-endian; a value above 2^31 passes, so the field is
    // unsigned 32-bit.
    QTest::newRow("distance above 2^31") << "distance" << 0 << QVariant(qint64(3000000000)) << "8E 04 00 5E D0 B2";
    // Editor 1 alone gives bits 1 and 7: 0x82.
    QTest::newRow("gprs only") << "activationFlags" << 1 << QVariant(true) << "9C 01 82";
    // The text "True" is taken as a checked box, giving 0x81 for editor 0.
    QTest::newRow("flags as text") << "voltageMinFlags" << 0 << QVariant("True") << "95 01 81";
    // With inputs 0 and 3 both checked, the byte is 0x09.
    QTest::newRow("inputs 1 and 4") << "inputs" << 0 << QVariant(true) << "AA 01 09";
}

void tst_ConfigSequences::writeFresh()
{
    QFETCH(QString, row);
    QFETCH(int, editor);
    QFETCH(QVariant, value);
    QFETCH(QString, request);
    CellMap cells = validCells();
    // Input 3 is checked in every row; together with input 0 in the last row it gives 0x09.
    typeInto(*params, cells, { "inputs", 3 }, true);
    typeInto(*params, cells, { row, editor }, value);
    ConfigProgress bar = progress();
    QCOMPARE(ConfigWriter::run(*params, cells, bar).outcome, ConfigResult::Done);
    const QStringList sent = term->requestsHex();
    // On failure the message lists every request sent.
    QVERIFY2(sent.contains(request), qPrintable(sent.join(" | ")));
    // Nothing read yet: only what was typed goes out, one request each.
    const std::set<const ConfigField *> typed
        = { ConfigTable::fieldAt({ "distance", 0 }), ConfigTable::fieldAt({ "perimeterZone", 2 }),
              ConfigTable::fieldAt({ "inputs", 3 }), ConfigTable::fieldAt({ row, editor }) };
    QCOMPARE(sent.size(), qsizetype(typed.size()));
    // Nothing read and nothing typed for the hardware version, so it stays unsynced.
    QVERIFY(!params->at<ParamId::HardwareVersion>().isSynced());
    if (row == "server" && !value.isValid())
        QCOMPARE(params->at<ParamId::IpAddress>().value(), QByteArray("0.0.0.0"));
}

// A fresh page holds no value: a writing sends nothing rather than zeros
// and empty texts over the terminal's configuration.
void tst_ConfigSequences::writeNothingWithoutValues()
{
    CellMap cells;
    // Copies the parameters of a store-less TerminalParams into the cells; none hold a value, so
    // there is nothing to write.
    ParamsFile::copyToCells(*params, cells);
    ConfigProgress bar = progress();
    QCOMPARE(ConfigWriter::run(*params, cells, bar).outcome, ConfigResult::NothingToSend);
    QCOMPARE(term->requestsHex(), QStringList());
}

void tst_ConfigSequences::writeRefusesBadCell_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("editor");
    QTest::addColumn<QVariant>("value");
    // Substrings the error must contain: the field's label and, where given, the bad text and the
    // limit.
    QTest::addColumn<QStringList>("message"); // parts the message must name

    QTest::newRow("text over 255") << "hardwareVersion" << 0 << QVariant(QString(256, 'x'))
                                   << QStringList { "Версия аппаратной платформы", "255" };
    QTest::newRow("address part 300") << "server" << 0 << QVariant("10.0.0.300") << QStringList { "IP адрес", "300", "255" };
    QTest::newRow("five address parts") << "server" << 0 << QVariant("1.2.3.4.5") << QStringList { "IP адрес", "1.2.3.4.5" };
    QTest::newRow("port 70000") << "server" << 1 << QVariant("70000") << QStringList { "Порт", "70000", "65535" };
    QTest::newRow("port not a number") << "server" << 1 << QVariant("80a") << QStringList { "Порт", "80a" };
    // A character with no Windows-1251 code is refused, and the message names the character.
    QTest::newRow("character outside 1251") << "apn" << 1 << QVariant(QStringLiteral("互联网")) << QStringList { "Login", "互" };
    QTest::newRow("timer part 300") << "timer" << 0 << QVariant("01/300/00/00") << QStringList { "Таймер", "300" };
    QTest::newRow("incomplete timer") << "timer" << 0 << QVariant("02/1") << QStringList { "Таймер", "02/1", "ДД/ЧЧ/ММ/СС" };
    QTest::newRow("incomplete parking") << "parkingTime" << 0 << QVariant("00/00/1")
                                        << QStringList { "Стоянка", "00/00/1", "ДД/ЧЧ/ММ/СС" };
    QTest::newRow("incomplete serial number")
        << "serialNumber" << 0 << QVariant("A 1") << QStringList { "Серийный номер", "A 1", "A 12 123456" };
    QTest::newRow("negative distance") << "distance" << 0 << QVariant(qint64(-5))
                                       << QStringList { "Дистанция (метры)", "-5", "4294967295" };
    // The lower limit of 100 is what validCells meets.
    QTest::newRow("distance below 100") << "distance" << 0 << QVariant(qint64(0)) << QStringList { "Дистанция (метры)", "100" };
    QTest::newRow("radius 70000") << "perimeterZone" << 2 << QVariant(qint64(70000))
                                  << QStringList { "Радиус (м)", "70000", "65535" };
    QTest::newRow("speed 400") << "speed" << 0 << QVariant(qint64(400)) << QStringList { "Скорость", "400", "300" };
    QTest::newRow("latitude 91") << "perimeterZone" << 0 << QVariant(91.0) << QStringList { "Широта", "91", "90" };
    QTest::newRow("voltage 70 V") << "voltageMax" << 0 << QVariant(70.0)
                                  << QStringList { "Максимальное напряжение (В)", "70", "50" };
    // The message names the 6 V lower limit.
    QTest::newRow("voltage 0 V") << "voltageMax" << 0 << QVariant(0.0) << QStringList { "Максимальное напряжение (В)", "6" };
}

void tst_ConfigSequences::writeRefusesBadCell()
{
    QFETCH(QString, row);
    QFETCH(int, editor);
    QFETCH(QVariant, value);
    QFETCH(QStringList, message);
    CellMap cells = validCells();
    typeInto(*params, cells, { row, editor }, value);
    ConfigProgress bar = progress();
    const ConfigResult result = ConfigWriter::run(*params, cells, bar);
    // The whole map is checked before any frame, so a single bad cell fails the whole writing.
    QCOMPARE(result.outcome, ConfigResult::Failed);
    for (const QString &part : message)
        QVERIFY2(result.error.contains(part), qPrintable(result.error));
    // Checked as a whole before the first frame: nothing at all is sent.
    QCOMPARE(term->requestsHex(), QStringList());
    // The result points at the cell that failed, so the grid can select it.
    QCOMPARE(result.cell, (CellRef { row, editor }));
    QCOMPARE(cells.value({ row, editor }), value); // the cell keeps what was typed
}

void tst_ConfigSequences::saveLoadRoundTrip()
{
    QTemporaryDir dir;
    // The file does not exist yet; save() creates it.
    XmlStore store(dir.filePath("tvConfigC.xml"));
    // Replaces the store-less parameters with ones backed by the file, keeping the fake terminal
    // from init().
    params = std::make_unique<TerminalParams>(&store, [this](const QByteArray &r) { return term->transact(r); });
    CellMap cells;
    const QList<QPair<CellRef, QVariant>> values = {
        { { "hardwareVersion", 0 }, "HW-3" },
        { { "base", 0 }, "+7900" },
        { { "base", 1 }, QStringLiteral("пароль") },
        { { "owner", 0 }, "+7901" },
        { { "owner", 1 }, "77" },
        { { "dialing", 0 }, "+7902" },
        { { "server", 0 }, "10.1.2.3" },
        { { "server", 1 }, "9000" },
        { { "apn", 0 }, "apn" },
        { { "apn", 1 }, "login" },
        { { "apn", 2 }, "secret" },
        { { "timer", 0 }, "00/01/00/00" },
        { { "distance", 0 }, qint64(4000000000) },
        { { "perimeterZone", 0 }, 55.123 },
        { { "perimeterZone", 1 }, -37.122 },
        { { "perimeterZone", 2 }, qint64(300) },
        { { "speed", 0 }, qint64(90) },
        { { "voltageMax", 0 }, 13.8 },
        { { "voltageMin", 0 }, 10.5 },
        { { "parkingTime", 0 }, "00/00/10/00" },
        { { "speedFlags", 1 }, true },
        { { "alarmFlags", 2 }, true },
        { { "inputs", 2 }, true },
    };
    // Every value known (read), then the typed ones: the whole section is written.
    fillTerminal();
    // A reading first makes every value known, so the save writes all 64 keys.
    ConfigProgress reading = progress();
    ConfigReader::run(*params, cells, reading);
    for (const auto &[cell, value] : values)
        typeInto(*params, cells, cell, value);
    cells.setCaption({ "inputs", 0 }, QStringLiteral("Дверь"));
    QVERIFY(ParamsFile::save(*params, cells).ok());
    // The keys on disk match storedKeys() in number and order.
    QCOMPARE(sectionKeys(store.fileName()), storedKeys());
    store.open();
    // The float 55.123f widened to double is stored with all its digits rather than as the three
    // shown decimals.
    QCOMPARE(store.readString("Params", "PerimeterLatitude"), QStringLiteral("55.1230010986328"));
    // Voltages are stored in millivolts.
    QCOMPARE(store.readString("Params", "VoltageMAX"), QStringLiteral("13800"));
    QCOMPARE(store.readString("Params", "Distance"), QStringLiteral("4000000000"));
    // Editor 1 of speedFlags is the _gprs key.
    QCOMPARE(store.readString("Params", "SpeedProp_gprs"), QStringLiteral("1"));
    store.close();

    const QStringList savedValues = sectionValues(store);
    QVERIFY(ParamsFile::save(*params, cells).ok());
    // A second save of the same parameters and cells gives identical values for every key.
    QCOMPARE(sectionValues(store), savedValues); // saving again writes the same 64 values

    // Read from the terminal, edit, then load: the file's values come back,
    // the identity rows keep the reading, and every value is unsynced.
    fillTerminal();
    ConfigProgress bar = progress();
    // A fresh reading and an edit put values on the page that differ from the file, so the load
    // below must replace them.
    ConfigReader::run(*params, cells, bar);
    typeInto(*params, cells, { "apn", 0 }, "other");
    cells.setCaption({ "inputs", 0 }, QStringLiteral("Капот"));
    QVERIFY(ParamsFile::load(*params, cells).ok());
    for (const auto &[cell, value] : values)
        QVERIFY2(cells.value(cell) == value || qFuzzyCompare(cells.value(cell).toDouble(), value.toDouble()),
            qPrintable(cell.row + QString::number(cell.editor) + " " + cells.value(cell).toString()));
    // Editor 0 of speedFlags was never set to true, so it loads as false.
    QCOMPARE(cells.value({ "speedFlags", 0 }), QVariant(false));
    // The caption saved with the file replaces the one typed after the save.
    QCOMPARE(cells.caption({ "inputs", 0 }), QStringLiteral("Дверь"));
    // Identity rows such as the imei are not taken from the file; they keep the last reading.
    QCOMPARE(cells.value({ "imei", 0 }), QVariant("356938035643809"));
    for (const ConfigField &field : ConfigTable::fields())
        QVERIFY2(field.identity() || !params->param(field.id()).isSynced(), qPrintable(field.name()));
}

// A settings file without the section holds no value: the page shows none
// (not zeros or empty texts that a writing would send).
void tst_ConfigSequences::missingSection()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath("tvConfigC.xml"));
    // The file is never created, so the store holds no Params section.
    params = std::make_unique<TerminalParams>(&store);
    CellMap cells;
    // Set before copying to show the copy overwrites a flag box with false.
    cells.setValue({ "timerFlags", 0 }, true);
    ParamsFile::copyToCells(*params, cells);
    // The check boxes of flags show off; the inputs neither state.
    for (const ConfigField &field : ConfigTable::fields()) {
        const bool box = field.type() == ValueType::EventFlags;
        // The identity check in the loop condition skips identity fields entirely.
        for (int i = 0; i < field.cellCount && !field.identity(); ++i)
            QVERIFY2(box ? cells.value(field.cellAt(i)) == QVariant(false) : !cells.value(field.cellAt(i)).isValid(),
                qPrintable(field.name()));
    }
    for (int i = 0; i < 4; ++i)
        QCOMPARE(cells.caption({ "inputs", i }), QStringLiteral("Датчик %1").arg(i + 1));
}

void tst_ConfigSequences::saveRefusesBadCell()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath("tvConfigC.xml"));
    params = std::make_unique<TerminalParams>(&store);
    CellMap cells;
    // "port" cannot be parsed as a number, so the save fails.
    typeInto(*params, cells, { "server", 1 }, "port");
    const ConfigResult result = ParamsFile::save(*params, cells);
    QCOMPARE(result.outcome, ConfigResult::Failed);
    QVERIFY(result.error.contains(QStringLiteral("Порт")));
    // An empty list here means the file was never created or holds no Params section.
    QCOMPARE(sectionKeys(store.fileName()), QStringList()); // nothing reached the file
}

void tst_ConfigSequences::windowsToolFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("tvConfigC.xml");
    // Only a few keys, with CRLF line ends and a Windows-1251 declaration; keys that are absent
    // give no value.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<FORMS>\r\n<Params>\r\n"
                                        "<APN value=\"Интернет\"/>\r\n<DSensor_DS1 value=\"1\"/>\r\n"
                                        "<DSensor_DS1Name value=\"Дверь водителя\"/>\r\n<DSensor_DS3Name value=\"Капот\"/>\r\n"
                                        "<PerimeterLatitude value=\"55.1230010986328\"/>\r\n<Speed value=\"90\"/>\r\n"
                                        "</Params>\r\n</FORMS>\r\n");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes the bytes as Windows-1251 so the store must honour the declared encoding.
    file.write(QStringEncoder("windows-1251").encode(text));
    file.close();

    XmlStore store(name);
    params = std::make_unique<TerminalParams>(&store);
    CellMap cells;
    ParamsFile::copyToCells(*params, cells);
    QCOMPARE(cells.caption({ "inputs", 0 }), QStringLiteral("Дверь водителя"));
    // DSensor_DS2Name is absent, so input 1 keeps its default caption.
    QCOMPARE(cells.caption({ "inputs", 1 }), QStringLiteral("Датчик 2"));
    QCOMPARE(cells.caption({ "inputs", 2 }), QStringLiteral("Капот"));
    // DSensor_DS1 "1" checks input 0.
    QCOMPARE(cells.value({ "inputs", 0 }), QVariant(true));
    QCOMPARE(cells.value({ "apn", 0 }), QVariant(QStringLiteral("Интернет")));
    // The cell shows Unicode text while the parameter keeps the Windows-1251 bytes that go to the
    // terminal.
    QCOMPARE(params->at<ParamId::Apn>().value(), QByteArray("\xC8\xED\xF2\xE5\xF0\xED\xE5\xF2"));
    // The stored double is shown to three decimals.
    QCOMPARE(cells.value({ "perimeterZone", 0 }).toDouble(), 55.123);
    QCOMPARE(cells.value({ "speed", 0 }).toLongLong(), 90);
}

void tst_ConfigSequences::gridConversions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");

    // The rows show cutTo3 rounding to the nearest thousandth, with halves away from zero on both
    // sides of zero.
    QTest::newRow("cut 55.1235") << "cut" << double(55.1235f) << 55.124;
    QTest::newRow("cut -37.1234") << "cut" << double(-37.1234f) << -37.123;
    QTest::newRow("cut -37.1235 away from zero") << "cut" << double(-37.1235f) << -37.124;
    // A shown value, stored as a float and shown again, stays where it was.
    QTest::newRow("cut -37.122 stays") << "cut" << double(-37.122f) << -37.122;
    // A result of minus zero compares equal to 0.0.
    QTest::newRow("cut -0.0004") << "cut" << double(-0.0004f) << 0.0;
    QTest::newRow("cut 55.12345") << "cut" << double(55.12345f) << 55.123;
    // roundTo3 instead sends halves to the even thousandth: 1.0235 up to 1.024, 1.0225 down to
    // 1.022.
    QTest::newRow("round 1.0235 ties to even") << "round" << 1.0235 << 1.024;
    QTest::newRow("round 1.0225 ties to even") << "round" << 1.0225 << 1.022;
    QTest::newRow("volts 12.3456") << "mv" << 12.3456 << 12346.0;
    QTest::newRow("volts 13.8") << "mv" << 13.8 << 13800.0;
    // 6000.5 mV also ties to even, giving 6000.
    QTest::newRow("volts 6.0005 ties to even") << "mv" << 6.0005 << 6000.0;
    QTest::newRow("millivolts 12346") << "v" << 12346.0 << 12.346;
    QTest::newRow("millivolts 12008") << "v" << 12008.0 << 12.008;
}

void tst_ConfigSequences::gridConversions()
{
    QFETCH(QString, kind);
    QFETCH(double, in);
    QFETCH(double, out);
    double got = 0;
    // Any kind other than the three named ones falls through to millivoltsToVolts.
    if (kind == "cut")
        got = CellNumbers::cutTo3(in);
    else if (kind == "round")
        got = CellNumbers::roundTo3(in);
    else if (kind == "mv")
        got = double(CellNumbers::voltsToMillivolts(in));
    else
        got = CellNumbers::millivoltsToVolts(quint16(in));
    QCOMPARE(got, out);
}

void tst_ConfigSequences::decodeCCID_data()
{
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("number");

    // Each pair of digits is swapped back: "98" becomes "89", and so on.
    QTest::newRow("20 digits") << "98700110325476981032"
                               << "89071001234567890123";
    // A trailing F filler is dropped after the swap, leaving 19 digits.
    QTest::newRow("19 digits and a filler") << "9870011032547698103F"
                                            << "8907100123456789013";
    // Characters beyond 20 are swapped and kept as well.
    QTest::newRow("tail beyond 20 kept") << "9870011032547698103212"
                                         << "8907100123456789012312";
    // Input shorter than 20 characters gives an empty result, as does empty input.
    QTest::newRow("too short") << "9870011032547698103"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ConfigSequences::decodeCCID()
{
    QFETCH(QString, wire);
    QFETCH(QString, number);
    QCOMPARE(decodeCcid(wire), number);
    // Runs on the 20-character rows only; the serial-number checks do not depend on the row data.
    if (wire.size() == 20)
        QCOMPARE(convertSerialNumber(SerialDirection::FromTerminal, QStringLiteral("A12123456")), QStringLiteral("A 12 123456"));
    // Sending removes the spaces the grid shows.
    QCOMPARE(convertSerialNumber(SerialDirection::ToTerminal, QStringLiteral("A 12 123456")), QStringLiteral("A12123456"));
    // An empty serial number stays empty.
    QCOMPARE(convertSerialNumber(SerialDirection::FromTerminal, QString()), QString());
}

// Provides main() with a non-GUI application object and runs every private slot as a test.
QTEST_GUILESS_MAIN(tst_ConfigSequences)
#include "tst_configsequences.moc"
