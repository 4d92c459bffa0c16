// read, write, save and inputs against the simulated terminal: the JSON, the
// requests on the wire and their order, round trips, and write files that are
// refused before anything is sent.
#include "CliBench.h"
#include "CliScratch.h"

#include "config/ConfigTable.h"
#include "link/Commands.h"
#include "settings/XmlStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {
// The simulated terminal's factory configuration as read prints it.
const QString FactoryJson = QString::fromUtf8(R"json({
  "ProgrammVersion": "TAV-GL 2.1 rev.B",
  "FirmwareVersion": "TAV-FW 3.4.17 (12.03.2026)",
  "SIMCCID": "89701012417293358106",
  "IMEI": "861230045678903",
  "ADCFactor": 12,
  "SerialNumber": "A 12 123456",
  "BasePhone": "+79161234567",
  "BasePassword": "1234",
  "OwnerPhone": "+79037654321",
  "OwnerPassword": "0000",
  "DialingPhone": "+79161234500",
  "IPAddr": "85.143.20.17",
  "IPPort": 20332,
  "APN": "internet.mts.ru",
  "APN_Login": "mts",
  "APN_Password": "mts",
  "Timer": "00/01/00/00",
  "Distance": 5000,
  "PerimeterLatitude": 55.7522,
  "PerimeterLongitude": 37.6156,
  "PerimeterRadius": 500,
  "Speed": 110,
  "VoltageMAX": 30,
  "VoltageMIN": 10.5,
  "ParkingTime": "00/00/15/00",
  "ActivationProp": {"sms":false,"gprs":true,"sms_owner":false},
  "ReloadProp": {"sms":false,"gprs":true,"sms_owner":true},
  "TimerProp": {"sms":false,"gprs":true,"sms_owner":false},
  "DistanceProp": {"sms":false,"gprs":false,"sms_owner":false},
  "VoltageMaxProp": {"sms":true,"gprs":false,"sms_owner":false},
  "VoltageMinProp": {"sms":true,"gprs":false,"sms_owner":true},
  "SpeedProp": {"sms":true,"gprs":true,"sms_owner":false},
  "PerimetrINProp": {"sms":false,"gprs":true,"sms_owner":false},
  "PerimetrOUTProp": {"sms":false,"gprs":true,"sms_owner":false},
  "ParkingProp": {"sms":false,"gprs":true,"sms_owner":false},
  "AlarmProp": {"sms":true,"gprs":true,"sms_owner":true},
  "DSensorsProp": {"sms":false,"gprs":true,"sms_owner":false},
  "DSensor": {"DS1":true,"DS2":false,"DS3":true,"DS4":false,"DS1Name":"Датчик 1","DS2Name":"Датчик 2","DS3Name":"Датчик 3","DS4Name":"Датчик 4"}
}
)json");

// "Прочитать": 38 objects, six of them read twice, in the page's order.
const QStringList ReadRequests = { "01", "7d", "0c", "29", "25", "26", "02", "03", "04", "05", "06", "07", "08", "08", "09", "0a",
    "0b", "0d", "0f", "0f", "11", "12", "13", "13", "19", "19", "17", "17", "15", "15", "1b", "0e", "1d", "1e", "10", "18", "16",
    "1a", "27", "28", "1c", "20", "2c", "2b" };

// This gives the float's bit pattern as four little-endian bytes, the form the simulator holds
// float parameters in. memcpy copies the bits without breaking aliasing rules.
QByteArray floatBytes(float x)
{
    quint32 bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    QByteArray bytes(4, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

// Text that is not a JSON object yields an empty QJsonObject, so a comparison against it fails
// rather than crashing.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
} // namespace

// Each test drives a CliBench, which runs the tool in-process against the simulated terminal. It
// then checks the exit status, stdout, stderr, the requests sent and the simulator's parameters.
class tst_CliConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readPrintsThePageAsJson();
    void readToFile();
    void writeThenReadRoundTrips();
    void readFileWrittenBackSendsTheBytesRead();
    void backupBeyondThePageRestoresExactly();
    void writeSendsOnlyPresentKeysInPageOrder();
    void writeIgnoresIdentityButNotSerialNumber();
    void badWriteFileSendsNothing_data();
    void badWriteFileSendsNothing();
    void unansweredRequestStopsThere_data();
    void unansweredRequestStopsThere();
    void saveKeepsParamsAndShowsStoredNames();
    void inputsPrintsTheirState();

private:
    // This is recreated by init() before every test, so each test gets a fresh folder with no
    // settings file left by an earlier one.
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliConfig::init()
{
    // "config.json" is the name file() writes, which is why badWriteFileSendsNothing expects
    // "config.json" in every message.
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("config.json"));
}

void tst_CliConfig::readPrintsThePageAsJson()
{
    CliBench b;
    // stdout must match FactoryJson byte for byte, including indentation, key order and the
    // trailing newline. The requests must follow the page's order, repeats included.
    QCOMPARE(b.run(m_scratch->args({ "read" })), 0);
    QCOMPARE(b.out, FactoryJson);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    QCOMPARE(b.requests(), ReadRequests);
    // A reading leaves no settings file behind.
    QVERIFY(!QFile::exists(m_scratch->settings()));
}

void tst_CliConfig::readToFile()
{
    CliBench b;
    const QString name = m_scratch->filePath("out.json");
    // With -o the JSON goes only to the file; stdout stays empty.
    QCOMPARE(b.run(m_scratch->args({ "read", "-o", name })), 0);
    QVERIFY(b.out.isEmpty());
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), FactoryJson);

    // An output path that cannot be written is found before anything is sent.
    QCOMPARE(b.run(m_scratch->args({ "read", "-o", m_scratch->filePath("missing/out.json") })), 2);
    QVERIFY(b.written.isEmpty());
}

void tst_CliConfig::writeThenReadRoundTrips()
{
    CliBench b;
    // The test starts from the factory values so every key is present, then pushes fields to the
    // edges of what the wire carries. IPPort 65535 is the largest 16-bit value, and Distance
    // 4294967295 is 2^32 − 1; one more is refused in badWriteFileSendsNothing.
    QJsonObject wanted = parse(FactoryJson);
    wanted["ProgrammVersion"] = "TAV-GL 2.2";
    wanted["SerialNumber"] = "B 34 567890";
    wanted["BasePhone"] = "+70000000001";
    wanted["IPAddr"] = "10.0.0.254";
    wanted["IPPort"] = 65535;
    wanted["APN"] = "интернет"; // Windows-1251 on the wire
    wanted["APN_Password"] = "";
    wanted["Timer"] = "03/23/59/58";
    wanted["Distance"] = 4294967295.0;
    wanted["PerimeterLatitude"] = -37.123;
    wanted["PerimeterLongitude"] = 179.999;
    wanted["PerimeterRadius"] = 1;
    wanted["Speed"] = 300;
    wanted["VoltageMAX"] = 13.8;
    wanted["VoltageMIN"] = 6;
    wanted["ParkingTime"] = "00/00/00/01";
    wanted["AlarmProp"] = QJsonObject { { "sms", false }, { "gprs", false }, { "sms_owner", false } };
    wanted["TimerProp"] = QJsonObject { { "sms", true }, { "gprs", false }, { "sms_owner", true } };
    QJsonObject inputs = wanted["DSensor"].toObject();
    inputs["DS1"] = false;
    inputs["DS4"] = true;
    wanted["DSensor"] = inputs;

    // A successful write prints nothing on either stream.
    QCOMPARE(b.run(m_scratch->args({ "write", m_scratch->file(QJsonDocument(wanted).toJson()) })), 0);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    QVERIFY(b.out.isEmpty());
    // Identity keys are not written: 21 values, the 12 event bytes, the inputs.
    QCOMPARE(b.written.size(), ConfigTable::writeOrder().size());
    // Parameter 9 holds the APN as eight bytes, one per letter, with no terminator.
    QCOMPARE(b.sim.parameters().value(9), QByteArray("\xE8\xED\xF2\xE5\xF0\xED\xE5\xF2"));
    // VoltageMAX 13.8 V is sent as millivolts: 13800 is 0x35E8, stored low byte first.
    QCOMPARE(b.sim.parameters().value(23), QByteArray("\xE8\x35", 2)); // 13800 mV
    QCOMPARE(b.sim.parameters().value(32), QByteArray(1, '\0'));
    // Inputs are bits of one byte, input n at bit n−1. DS3 and DS4 true with DS1 and DS2 false
    // gives 0b1100 = 0x0C.
    QCOMPARE(b.sim.parameters().value(43), QByteArray(1, '\x0C')); // inputs 3 and 4

    QCOMPARE(b.run(m_scratch->args({ "read" })), 0);
    // A full read after the write must return every changed value, which shows each one survived
    // encoding and decoding.
    QCOMPARE(parse(b.out), wanted);
}

void tst_CliConfig::readFileWrittenBackSendsTheBytesRead()
{
    CliBench b;
    // Floats with more digits than the page shows: the perimeter centre and
    // the ADC factor (only read, never written).
    b.sim.parameters().setValue(17, floatBytes(55.7522f));
    b.sim.parameters().setValue(18, floatBytes(-37.1234f));
    // Parameters 17 and 18 are the perimeter centre's latitude and longitude; 37 is the ADC
    // factor.
    b.sim.parameters().setValue(37, floatBytes(12.3456f));
    const QString name = m_scratch->filePath("terminal.json");
    QCOMPARE(b.run(m_scratch->args({ "read", "-o", name })), 0);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each float is printed as the short decimal that was set, such as 55.7522, not the longer
    // expansion of the float widened to a double.
    QVERIFY2(text.contains(QStringLiteral("\"PerimeterLatitude\": 55.7522,\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"PerimeterLongitude\": -37.1234,\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"ADCFactor\": 12.3456,\n")), qPrintable(text));

    // This copy is taken before writing, so every value sent can be compared with the bytes that
    // were read.
    const SimParameters held = b.sim.parameters();
    QCOMPARE(b.run(m_scratch->args({ "write", name })), 0);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    QCOMPARE(b.written.size(), ConfigTable::writeOrder().size());
    for (const QByteArray &frame : b.written) {
        // A frame is cut down by dropping its first four bytes and its last byte. What is left
        // starts with the request code, then one more byte, then the value. For example, "98 02 5a
        // 00" is Speed 90.
        const QByteArray body = frame.mid(4, frame.size() - 5);
        // The subtraction wraps in 8 bits. Request 98 for Speed, parameter 25, works out as 0x98 −
        // 25 = 127.
        const quint8 number = quint8(quint8(body.at(0)) - Commands::WriteOffset);
        QVERIFY2(body.mid(2) == held.value(number),
            qPrintable(
                QStringLiteral("parameter %1: sent %2, read %3")
                    .arg(number)
                    .arg(QString::fromLatin1(body.mid(2).toHex(' ')), QString::fromLatin1(held.value(number).toHex(' ')))));
    }
}

// A terminal may hold what the page's editors would not let anyone type
// (set by another tool or an older firmware); its backup must restore it.
void tst_CliConfig::backupBeyondThePageRestoresExactly()
{
    CliBench b;
    const QList<QPair<quint8, QByteArray>> beyond = {
        { 15, QByteArray::fromHex("32000000") }, // Distance 50 (the page allows 100 and more)
        { 25, QByteArray::fromHex("5E01") }, // Speed 350 (up to 300)
        { 21, QByteArray::fromHex("8813") }, // VoltageMIN 5 V (6 to 50)
        { 23, QByteArray::fromHex("60EA") }, // VoltageMAX 60 V
        { 17, floatBytes(95.0f) }, // a latitude of 95
        { 19, QByteArray::fromHex("0000") }, // radius 0 (1 and more)
        { 38, QByteArray("X1") }, // a serial number beyond the pattern
    };
    for (const auto &[number, bytes] : beyond)
        b.sim.parameters().setValue(number, bytes);
    const QString name = m_scratch->filePath("backup.json");
    // The backup is the read file itself, holding the out-of-range values.
    QCOMPARE(b.run(m_scratch->args({ "read", "-o", name })), 0);

    // Another configuration on the terminal, then the backup.
    for (const auto &[number, bytes] : beyond)
        b.sim.parameters().setValue(number, QByteArray(bytes.size(), '\x01'));
    QCOMPARE(b.run(m_scratch->args({ "write", name })), 0);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    // Values are compared as hex text so a failure shows the bytes that differ.
    for (const auto &[number, bytes] : beyond)
        QCOMPARE(b.sim.parameters().value(number).toHex(' '), bytes.toHex(' '));
}

void tst_CliConfig::writeSendsOnlyPresentKeysInPageOrder()
{
    CliBench b;
    // The file lists TimerProp, Speed, APN_Login. The requests come in page order instead:
    // APN_Login (89), Speed (98, 90 as 5a 00), then TimerProp (8d). Keys that are absent send
    // nothing.
    const QString name
        = m_scratch->file(R"({"TimerProp": {"sms":false,"gprs":true,"sms_owner":false}, "Speed": 90, "APN_Login": "x"})");
    QCOMPARE(b.run(m_scratch->args({ "write", name })), 0);
    QCOMPARE(b.requests(), QStringList({ "89 01 78", "98 02 5a 00", "8d 01 82" }));
}

void tst_CliConfig::writeIgnoresIdentityButNotSerialNumber()
{
    CliBench b;
    // Identity keys are passed over even when their type is wrong. SerialNumber is sent as nine
    // bytes, the number without its spaces.
    const QString name = m_scratch->file(R"({"FirmwareVersion": 3, "SIMCCID": "1", "IMEI": null, "ADCFactor": "x",
                                  "SerialNumber": "B 34 567890"})");
    QCOMPARE(b.run(m_scratch->args({ "write", name })), 0);
    QCOMPARE(b.requests(), QStringList { "a5 09 42 33 34 35 36 37 38 39 30" });

    // A terminal without a serial number reads as an empty text; writing that
    // file leaves the next terminal's number alone.
    QCOMPARE(b.run(m_scratch->args({ "write", m_scratch->file(R"({"SerialNumber": ""})") })), 0);
    QVERIFY(b.written.isEmpty());
    // The serial number written just before is still in place.
    QCOMPARE(b.sim.parameters().value(38), QByteArray("B34567890"));
}

void tst_CliConfig::badWriteFileSendsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // This is a valid key used as a prefix in the last row.
    const QByteArray ok = R"("Speed": 90, )";
    QTest::newRow("syntax") << QByteArray("{\"Speed\": 90,\n\"APN\": }") << "config.json:2:";
    QTest::newRow("array") << QByteArray("[1, 2]") << "expected a JSON object";
    QTest::newRow("unknown key") << QByteArray(R"({"Speed": 90, "Sped": 80})") << "Sped: unknown key";
    QTest::newRow("number as text") << QByteArray(R"({"Speed": "90"})") << R"(Speed: expected a number, found "90")";
    QTest::newRow("text as number") << QByteArray(R"({"BasePhone": 79161234567})") << "BasePhone: expected a text";
    QTest::newRow("text null") << QByteArray(R"({"APN": null})") << "APN: expected a text, found null";
    // What a terminal can hold passes (a backup of one holding Speed 350 is
    // restored); only what the wire cannot carry is refused.
    QTest::newRow("speed above a word") << QByteArray(R"({"Speed": 65536})") << "Speed: «Скорость (км/ч)»";
    QTest::newRow("speed fraction") << QByteArray(R"({"Speed": 90.5})") << "Speed: expected a whole number";
    // This is 2^32, one above the largest Distance the wire carries.
    QTest::newRow("distance above") << QByteArray(R"({"Distance": 4294967296})") << "Distance: «Дистанция (метры)»";
    QTest::newRow("port above") << QByteArray(R"({"IPPort": 65536})") << "IPPort: «Порт»";
    // 65.536 V is 65536 mV, one above a 16-bit word, so 65.535 V is the highest that passes.
    QTest::newRow("volts above a word") << QByteArray(R"({"VoltageMAX": 65.536})") << "VoltageMAX: «Максимальное напряжение (В)»";
    QTest::newRow("volts negative") << QByteArray(R"({"VoltageMIN": -1})") << "VoltageMIN";
    QTest::newRow("timer incomplete") << QByteArray(R"({"Timer": "1/2/3"})") << "Timer";
    // Each of the four parts of a time is one byte, so 300 is over 255.
    QTest::newRow("parking part above a byte") << QByteArray(R"({"ParkingTime": "00/00/00/300"})") << "ParkingTime";
    QTest::newRow("not Windows-1251") << QByteArray(R"({"APN": "internet→"})") << "APN: «APN»";
    // This is 256 characters, one over the 255 a text may hold.
    QTest::newRow("text over 255") << QByteArray("{\"APN_Login\": \"" + QByteArray(256, 'x') + "\"}") << "APN_Login: «Login»";
    // Each part of an address is one byte; 400 is over 255.
    QTest::newRow("address part") << QByteArray(R"({"IPAddr": "1.2.3.400"})") << "IPAddr: «IP адрес»";
    QTest::newRow("address parts") << QByteArray(R"({"IPAddr": "1.2.3.4.5"})") << "IPAddr";
    QTest::newRow("event flag missing") << QByteArray(R"({"SpeedProp": {"sms": true, "gprs": true}})")
                                        << "SpeedProp.sms_owner: missing";
    QTest::newRow("event flag number") << QByteArray(R"({"SpeedProp": {"sms":1,"gprs":true,"sms_owner":false}})")
                                       << "SpeedProp.sms: expected true or false, found 1";
    QTest::newRow("event extra") << QByteArray(R"({"SpeedProp": {"sms": true, "gprs": true, "sms_owner": false, "call": true}})")
                                 << "SpeedProp.call: unknown key";
    QTest::newRow("event not object") << QByteArray(R"({"AlarmProp": true})") << "AlarmProp: expected an object";
    QTest::newRow("input missing") << QByteArray(R"({"DSensor": {"DS1": true, "DS2": true, "DS3": true}})")
                                   << "DSensor.DS4: missing";
    QTest::newRow("input name number") << QByteArray(
        R"({"DSensor": {"DS1": true, "DS2": true, "DS3": true, "DS4": true, "DS1Name": 5}})")
                                       << "DSensor.DS1Name: expected a text";
    // One bad key spoils the file even when every other key is good.
    QTest::newRow("good keys and one bad") << QByteArray("{" + ok + R"("APN": "a", "VoltageMAX": 70})") << "VoltageMAX";
}

void tst_CliConfig::badWriteFileSendsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    CliBench b;
    // Status 2 marks a file refused before any traffic. The port is never opened and no frame is
    // written.
    QCOMPARE(b.run(m_scratch->args({ "write", m_scratch->file(content) })), 2);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    QVERIFY(b.err.contains("config.json"));
    QVERIFY(!b.portOpened);
    QVERIFY(b.written.isEmpty());
}

void tst_CliConfig::unansweredRequestStopsThere_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<quint8>("silent");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refusing"); // the terminal answers every request with a negative reply
    // The silent request is sent 11 times, then nothing more follows. The earlier requests are
    // each sent once.
    QTest::newRow("read") << QStringList { "read" } << quint8(0x0C) << QStringList({ "01", "7d" }) + QStringList(11, "0c")
                          << "did not answer the reading of SIMCCID (request 0c)" << false;
    // APN goes out first and is answered. Speed is never answered, so DistanceProp, later in page
    // order, is never sent.
    QTest::newRow("write") << QStringList { "write",
        "{\"APN\": \"a\", \"Speed\": 90, \"DistanceProp\": "
        "{\"sms\": true, \"gprs\": true, \"sms_owner\": true}}" }
                           << quint8(0x98) << QStringList({ "88 01 61" }) + QStringList(11, "98 02 5a 00")
                           << "did not answer the writing of Speed (request 98)" << false;
    QTest::newRow("inputs") << QStringList { "inputs" } << quint8(0x2D) << QStringList(11, "2d")
                            << "did not answer the reading of InputsState" << false;
    // The silent code is unused in this row, because the terminal refuses every request instead of
    // keeping quiet.
    QTest::newRow("read refused") << QStringList { "read" } << quint8(0) << QStringList(11, "01")
                                  << "the terminal refused the reading of ProgrammVersion (request 01) 11 times; stopped there"
                                  << true;
}

void tst_CliConfig::unansweredRequestStopsThere()
{
    QFETCH(QStringList, command);
    QFETCH(quint8, silent);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    QFETCH(bool, refusing);
    // Only the write row has a second element. It holds JSON text, which is written to config.json
    // and replaced by that file's path.
    if (command.size() == 2)
        command[1] = m_scratch->file(command[1].toUtf8());
    CliBench b;
    if (refusing)
        b.sim.faults().nakRate = 1;
    else
        b.sim.faults().silentCodes.insert(silent);
    // Status 1 marks a failure on the wire, as opposed to 2 for input refused beforehand.
    QCOMPARE(b.run(m_scratch->args(command)), 1);
    QVERIFY(b.out.isEmpty());
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    QCOMPARE(b.requests(), sent);
}

void tst_CliConfig::saveKeepsParamsAndShowsStoredNames()
{
    {
        // The settings file is seeded with an input name and a Setup value, to show that save
        // keeps both.
        XmlStore store(m_scratch->settings());
        store.open();
        store.writeString("Params", "DSensor_DS2Name", "Дверь");
        store.writeString("Setup", "Com", "COM3");
        QVERIFY(store.close());
    }
    CliBench b;
    QCOMPARE(b.run(m_scratch->args({ "save" })), 0);
    // The printed DS2Name comes from the settings file, not the terminal's own name.
    QCOMPARE(parse(b.out)["DSensor"].toObject()["DS2Name"].toString(), QString("Дверь"));
    // save reads the terminal with exactly the same requests as read.
    QCOMPARE(b.requests(), ReadRequests);

    XmlStore store(m_scratch->settings());
    store.open();
    // Values are stored in the wire's units and as text: VoltageMIN 10.5 V as "10500" millivolts,
    // and flags as "1". Nested keys are joined with underscores, as in AlarmProp_sms_owner.
    QCOMPARE(store.readString("Params", "APN"), QString("internet.mts.ru"));
    QCOMPARE(store.readString("Params", "Speed"), QString("110"));
    QCOMPARE(store.readString("Params", "VoltageMIN"), QString("10500"));
    QCOMPARE(store.readString("Params", "Timer"), QString("00/01/00/00"));
    QCOMPARE(store.readString("Params", "AlarmProp_sms_owner"), QString("1"));
    QCOMPARE(store.readString("Params", "DSensor_DS3"), QString("1"));
    QCOMPARE(store.readString("Params", "DSensor_DS2Name"), QString("Дверь"));
    QCOMPARE(store.readString("Setup", "Com"), QString("COM3"));
    // Identity values are never stored.
    QCOMPARE(store.readString("Params", "IMEI", "absent"), QString("absent"));
    store.close();

    // A failed reading leaves the file as it was.
    const QFileInfo before(m_scratch->settings());
    // Request 01 is the very first reading, so this save fails before anything is read.
    b.sim.faults().silentCodes.insert(0x01);
    QCOMPARE(b.run(m_scratch->args({ "save" })), 1);
    QCOMPARE(QFileInfo(m_scratch->settings()).lastModified(), before.lastModified());
}

void tst_CliConfig::inputsPrintsTheirState()
{
    CliBench b;
    // 0x09 sets bits 0 and 3, meaning DS1 and DS4 are on.
    b.sim.setInputs(0x09);
    QCOMPARE(b.run(m_scratch->args({ "inputs" })), 0);
    QCOMPARE(b.out, QString("{\"DS1\":true,\"DS2\":false,\"DS3\":false,\"DS4\":true}\n"));
    // The inputs' state takes a single request.
    QCOMPARE(b.requests(), QStringList { "2d" });
}

QTEST_GUILESS_MAIN(tst_CliConfig)
#include "tst_cliconfig.moc"
