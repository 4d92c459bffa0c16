// Comparing what a terminal holds with a profile: values as the terminal
// keeps them (a 32-bit float, millivolts, seconds, four address bytes), only
// the keys and members the profile has, identity keys by the rules.
#include "config/ConfigDiff.h"
#include "config/ConfigJson.h"
#include "config/ConfigTable.h"

#include <QJsonDocument>
#include <QtTest>

// Needed so the enums ProfileKeys and ConfigDiff::InputNames can be QTest data columns.
Q_DECLARE_METATYPE(ProfileKeys)
Q_DECLARE_METATYPE(ConfigDiff::InputNames)

namespace {
QJsonObject object(const QByteArray &json)
{
    // Text that is not a valid JSON object gives an empty object.
    return QJsonDocument::fromJson(json).object();
}

// A terminal's configuration as read prints it, the keys these tests need.
const QByteArray Held = R"({"FirmwareVersion": "TAV-FW 3.4.17", "IMEI": "861230045678903", "SerialNumber": "A 12 123456",
    "APN": "internet.mts.ru", "IPAddr": "85.143.20.17", "Timer": "00/01/00/00", "PerimeterLatitude": 55.7522,
    "Speed": 110, "VoltageMAX": 13.8, "AlarmProp": {"sms": true, "gprs": true, "sms_owner": true},
    "DSensor": {"DS1": true, "DS2": false, "DS3": true, "DS4": false,
                "DS1Name": "Датчик 1", "DS2Name": "Датчик 2", "DS3Name": "Датчик 3", "DS4Name": "Датчик 4"}})";
} // namespace

class tst_ConfigDiff : public QObject
{
    Q_OBJECT
private slots:
    void sameValue_data();
    void sameValue();
    void compare_data();
    void compare();
    void differencesNameTheirCells();
};

void tst_ConfigDiff::sameValue_data()
{
    QTest::addColumn<QString>("key");
    // The held and profile columns are the text of single JSON values and are parsed in
    // sameValue().
    QTest::addColumn<QByteArray>("held"); // as JSON values
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("same");
    // The terminal's float of 55.7522 is 55.75220108032227.
    QTest::newRow("float, the file's shorter text")
        << "PerimeterLatitude" << QByteArray("55.75220108032227") << QByteArray("55.7522") << true;
    QTest::newRow("float, another float") << "PerimeterLatitude" << QByteArray("55.7522") << QByteArray("55.7523") << false;
    // Volts are compared in whole millivolts: 12.346 and 12.3456 both round to 12346 mV, while
    // 13.8 and 13.801 are 13800 and 13801 mV.
    QTest::newRow("volts, the same millivolts") << "VoltageMAX" << QByteArray("12.346") << QByteArray("12.3456") << true;
    QTest::newRow("volts, a millivolt apart") << "VoltageMAX" << QByteArray("13.8") << QByteArray("13.801") << false;
    // Interval fields are compared as numbers, so "01" and "1" agree; hours and minutes placed
    // differently give other seconds.
    QTest::newRow("interval, the same seconds")
        << "Timer" << QByteArray(R"("00/01/00/00")") << QByteArray(R"("00/1/00/00")") << true;
    QTest::newRow("interval, other seconds")
        << "Timer" << QByteArray(R"("01/00/00/00")") << QByteArray(R"("00/01/00/00")") << false;
    // Five fields do not form an interval, so the values are unequal.
    QTest::newRow("interval, not one") << "ParkingTime" << QByteArray(R"("01/02/03/04")") << QByteArray(R"("1/2/3/4/5")")
                                       << false;
    // Addresses are compared byte by byte, so the leading zero in "010" does not matter.
    QTest::newRow("address, the same bytes") << "IPAddr" << QByteArray(R"("10.0.0.1")") << QByteArray(R"("010.0.0.1")") << true;
    QTest::newRow("address, other bytes") << "IPAddr" << QByteArray(R"("10.0.0.1")") << QByteArray(R"("10.0.0.2")") << false;
    QTest::newRow("text, case counts") << "APN" << QByteArray(R"("internet")") << QByteArray(R"("Internet")") << false;
    // Numbers compare by value, 110 against 110.0, but a number never equals a text, even the same
    // digits.
    QTest::newRow("number") << "Speed" << QByteArray("110") << QByteArray("110.0") << true;
    QTest::newRow("number against text") << "Speed" << QByteArray("110") << QByteArray(R"("110")") << false;
    QTest::newRow("port as a number") << "IPPort" << QByteArray("20332") << QByteArray("20333") << false;
}

void tst_ConfigDiff::sameValue()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, held);
    QFETCH(QByteArray, profile);
    QFETCH(bool, same);
    // The value is wrapped in an array because QJsonDocument::fromJson parses only an array or an
    // object, not a bare value.
    const QJsonValue h = QJsonDocument::fromJson("[" + held + "]").array().at(0);
    const QJsonValue p = QJsonDocument::fromJson("[" + profile + "]").array().at(0);
    QCOMPARE(ConfigDiff::sameValue(*ConfigTable::field(key), h, p), same);
}

void tst_ConfigDiff::compare_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<ProfileKeys>("keys");
    QTest::addColumn<ConfigDiff::InputNames>("names");
    // The expected result is ConfigDiff::toJson in compact form: each differing key maps to its
    // terminal and file sides.
    QTest::addColumn<QString>("differences"); // ConfigDiff::toJson, on one line
    const auto settings = ProfileKeys::Settings;
    const auto ignored = ConfigDiff::InputNames::Ignored;
    QTest::newRow("nothing differs") << QByteArray(R"({"Speed": 110, "PerimeterLatitude": 55.7522, "VoltageMAX": 13.8})")
                                     << settings << ignored << "{}";
    QTest::newRow("empty profile") << QByteArray("{}") << settings << ignored << "{}";
    // The profile lists Speed first, but the output follows the page, where APN comes before
    // Speed.
    QTest::newRow("in the page's order") << QByteArray(R"({"Speed": 90, "APN": "internet"})") << settings << ignored
                                         << R"({"APN":{"terminal":"internet.mts.ru","file":"internet"},)"
                                            R"("Speed":{"terminal":110,"file":90}})";
    // On the page the inputs' event row comes before the voltage rows.
    QTest::newRow("events in the page's order")
        << QByteArray(R"({"VoltageMaxProp": {"sms": true}, "DSensorsProp": {"sms": true}})") << settings << ignored
        << R"({"DSensorsProp":{"terminal":{"sms":null},"file":{"sms":true}},)"
           R"("VoltageMaxProp":{"terminal":{"sms":null},"file":{"sms":true}}})";
    // Only members the profile names are compared: gprs matches and sms is left out, so only
    // sms_owner is reported.
    QTest::newRow("only the members given") << QByteArray(R"({"AlarmProp": {"gprs": true, "sms_owner": false}})") << settings
                                            << ignored
                                            << R"({"AlarmProp":{"terminal":{"sms_owner":true},"file":{"sms_owner":false}}})";
    // DS4 matches and the DS2 name is ignored, so only DS1 remains.
    QTest::newRow("inputs, names ignored") << QByteArray(R"({"DSensor": {"DS1": false, "DS4": false, "DS2Name": "Дверь"}})")
                                           << settings << ignored
                                           << R"({"DSensor":{"terminal":{"DS1":true},"file":{"DS1":false}}})";
    QTest::newRow("inputs, names compared")
        << QByteArray(R"({"DSensor": {"DS1": false, "DS2Name": "Дверь"}})") << settings << ConfigDiff::InputNames::Compared
        << R"({"DSensor":{"terminal":{"DS1":true,"DS2Name":"Датчик 2"},"file":{"DS1":false,"DS2Name":"Дверь"}}})";
    // With the Settings keys, identity keys are ignored whatever their values.
    QTest::newRow("identity ignored") << QByteArray(R"({"IMEI": "0", "SerialNumber": "B 34 567890", "FirmwareVersion": "x",
        "ADCFactor": 1, "SIMCCID": "1"})")
                                      << settings << ignored << "{}";
    // With the Writable keys, the serial number is compared but the IMEI is still not.
    QTest::newRow("serial number, as written")
        << QByteArray(R"({"IMEI": "0", "SerialNumber": "B 34 567890"})") << ProfileKeys::Writable << ignored
        << R"({"SerialNumber":{"terminal":"A 12 123456","file":"B 34 567890"}})";
    // An empty serial number in the profile produces no difference under Writable keys.
    QTest::newRow("empty serial number, as written")
        << QByteArray(R"({"SerialNumber": ""})") << ProfileKeys::Writable << ignored << "{}";
    // A misspelled key that the table does not know is dropped, not reported.
    QTest::newRow("unknown key left out") << QByteArray(R"({"Sped": 1})") << settings << ignored << "{}";
    QTest::newRow("key the terminal lacks") << QByteArray(R"({"Distance": 100})") << settings << ignored
                                            << R"({"Distance":{"terminal":null,"file":100}})";
    // Not a profile that passes its check, but a backup might hold anything.
    QTest::newRow("object given as a value") << QByteArray(R"({"AlarmProp": true})") << settings << ignored
                                             << R"({"AlarmProp":{"terminal":{"gprs":true,"sms":true,"sms_owner":true},)"
                                                R"("file":true}})";
}

void tst_ConfigDiff::compare()
{
    QFETCH(QByteArray, profile);
    QFETCH(ProfileKeys, keys);
    QFETCH(ConfigDiff::InputNames, names);
    QFETCH(QString, differences);
    const QList<ConfigDifference> found = ConfigDiff::compare(object(Held), object(profile), keys, names);
    QCOMPARE(ConfigDiff::toJson(found).toLine(), differences);
}

void tst_ConfigDiff::differencesNameTheirCells()
{
    // Default keys and input-name handling. Speed, two AlarmProp members and DS3 differ, giving
    // four differences, one per member, each with its own cell.
    const QList<ConfigDifference> found = ConfigDiff::compare(
        object(Held), object(R"({"Speed": 90, "AlarmProp": {"sms": false, "sms_owner": false}, "DSensor": {"DS3": false}})"));
    QCOMPARE(found.size(), 4);
    QCOMPARE(found.at(0).cell, ConfigTable::cell(ParamId::Speed));
    QCOMPARE(found.at(0).held, QJsonValue(110));
    QCOMPARE(found.at(0).profile, QJsonValue(90));
    QCOMPARE(found.at(1).member, QStringLiteral("sms"));
    QCOMPARE(found.at(1).cell, ConfigTable::cell(ParamId::AlarmFlags, 0));
    QCOMPARE(found.at(2).member, QStringLiteral("sms_owner"));
    // The cell index follows the member: sms is AlarmFlags cell 0, sms_owner is cell 2, and DS3 is
    // DigitalInputs cell 2.
    QCOMPARE(found.at(2).cell, ConfigTable::cell(ParamId::AlarmFlags, 2));
    QCOMPARE(found.at(3).cell, ConfigTable::cell(ParamId::DigitalInputs, 2));
    // Printed as the console prints it: one key a line, the sides named.
    QCOMPARE(ConfigDiff::toJson(found.mid(0, 1), QStringLiteral("grid"), QStringLiteral("profile")).toText(),
        QStringLiteral("{\n  \"Speed\": {\"grid\":110,\"profile\":90}\n}"));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_ConfigDiff)
#include "tst_configdiff.moc"
