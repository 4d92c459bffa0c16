// A profile taken into cells: every problem of the file named at once (key,
// the value as written, what is allowed), the identity keys by the rules of
// import or of the console's write, and only what the profile gave reaching
// the grid.
#include "config/CellMap.h"
#include "config/ConfigProfile.h"
#include "config/ConfigTable.h"
#include "config/TerminalParams.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

// Registering ProfileKeys lets it serve as a QTest data column.
Q_DECLARE_METATYPE(ProfileKeys)

namespace {
// Parses JSON text into an object. Text that is not valid JSON, or not an object, gives an empty
// object.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class tst_ConfigProfile : public QObject
{
    Q_OBJECT
private slots:
    void everyProblemNamed_data();
    void everyProblemNamed();
    void problemParts();
    void keysCountByTheRules_data();
    void keysCountByTheRules();
    void applySetsOnlyWhatTheProfileGave();
    void fileProblems_data();
    void fileProblems();
};

void tst_ConfigProfile::everyProblemNamed_data()
{
    // Each row gives JSON text, the key rules, and the expected starts of the problem texts in
    // order.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ProfileKeys>("keys");
    QTest::addColumn<QStringList>("lines");
    // In the order of the page's keys, unknown keys last, whatever the file's
    // order. Speed 301 and the timer "1/2/3/4" are values a terminal can hold.
    QTest::newRow("several at once") << QByteArray(R"({"Sped": 1, "Speed": 301, "APN": 5, "IPAddr": "1.2.3.400",
        "Timer": "1/2/3/4", "Distance": 100.5, "SpeedProp": {"sms": 1, "call": true}})")
                                     << ProfileKeys::Writable
                                     << QStringList { "IPAddr: «IP адрес»", "APN: expected a text, found 5",
                                            "Distance: expected a whole number, found 100.5", "SpeedProp.call: unknown key",
                                            "SpeedProp.sms: expected true or false, found 1", "SpeedProp.gprs: missing",
                                            "SpeedProp.sms_owner: missing", "Sped: unknown key" };
    // Import may give some flags of an event; a write must give all three.
    QTest::newRow("partial event, import") << QByteArray(R"({"SpeedProp": {"sms": true}})") << ProfileKeys::Settings
                                           << QStringList {};
    // Under the write rules, a partial event reports its two missing flags, gprs and sms_owner.
    // Under import, the same event gives no problem.
    QTest::newRow("partial event, write") << QByteArray(R"({"SpeedProp": {"sms": true}})") << ProfileKeys::Writable
                                          << QStringList { "SpeedProp.gprs: missing", "SpeedProp.sms_owner: missing" };
    // DSensor must be an object whose keys include DS1 to DS4. An array is reported with its text.
    QTest::newRow("inputs not an object") << QByteArray(R"({"DSensor": [true]})") << ProfileKeys::Settings
                                          << QStringList { "DSensor: expected an object with DS1, DS2, DS3, DS4, found [true]" };
    QTest::newRow("input name a number") << QByteArray(R"({"DSensor": {"DS2Name": 7}})") << ProfileKeys::Settings
                                         << QStringList { "DSensor.DS2Name: expected a text, found 7" };
    // Found by the fuzzer: a problem of the empty key still names it.
    QTest::newRow("empty key") << QByteArray(R"({"": 500})") << ProfileKeys::Settings << QStringList { "\"\": unknown key" };
    // Import ignores the identity keys whatever they hold; a write takes the
    // serial number as the terminal held it, even beyond the page's pattern.
    QTest::newRow("identity, import") << QByteArray(R"({"SerialNumber": "A12", "IMEI": null, "ADCFactor": "x"})")
                                      << ProfileKeys::Settings << QStringList {};
    QTest::newRow("identity, write") << QByteArray(R"({"SerialNumber": "A12", "IMEI": null, "ADCFactor": "x"})")
                                     << ProfileKeys::Writable << QStringList {};
    // The APN character cannot be encoded. Only the start, key and caption, is compared, and
    // OwnerPassword gives no problem.
    QTest::newRow("character outside Windows-1251")
        << QByteArray(R"({"APN": "net→", "OwnerPassword": "ok"})") << ProfileKeys::Settings << QStringList { "APN: «APN»: " };
}

void tst_ConfigProfile::everyProblemNamed()
{
    QFETCH(QByteArray, json);
    QFETCH(ProfileKeys, keys);
    QFETCH(QStringList, lines);
    // fromJson checks every key under the given rules and collects all problems, rather than
    // stopping at the first.
    const ConfigProfile profile = ConfigProfile::fromJson(object(json), keys);
    QStringList texts;
    for (const ProfileProblem &p : profile.problems)
        texts << p.text();
    // Both the count and the order must match, and each text only has to start with its expected
    // line.
    QCOMPARE(texts.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(texts.at(i).startsWith(lines.at(i)), qPrintable(texts.join('\n')));
    // ok() is true exactly when there are no problems.
    QCOMPARE(profile.ok(), lines.isEmpty());
    // A key with a problem sets nothing.
    for (const ProfileProblem &p : profile.problems)
        QVERIFY2(!profile.parameters.contains(p.key.section('.', 0, 0)), qPrintable(p.key));
}

void tst_ConfigProfile::problemParts()
{
    // A backup holds what the terminal held, even beyond the page's editors
    // (radius 0, speed 301): only what the terminal cannot take is a problem.
    const ConfigProfile profile = ConfigProfile::fromJson(
        object(R"({"Speed": 70000, "VoltageMAX": "13.8", "APN_Login": "x→", "PerimeterRadius": 0, "Distance": 301})"),
        ProfileKeys::Settings);
    // Speed 70000, the login character and the voltage given as text are the three problems.
    // Radius 0 and distance 301 are accepted.
    QCOMPARE(profile.problems.size(), 3);
    const ProfileProblem &login = profile.problems.at(0);
    QCOMPARE(login.kind, ProfileProblem::NotEncodable);
    QCOMPARE(login.key, QStringLiteral("APN_Login"));
    // The value is kept as written in the file, so a string keeps its quotes.
    QCOMPARE(login.value, QStringLiteral("\"x→\""));
    QVERIFY2(login.allowed.startsWith(QStringLiteral("«Login»: ")), qPrintable(login.allowed));
    const ProfileProblem &speed = profile.problems.at(1);
    QCOMPARE(speed.kind, ProfileProblem::NotEncodable);
    QCOMPARE(speed.key, QStringLiteral("Speed"));
    QCOMPARE(speed.value, QStringLiteral("70000"));
    const ProfileProblem &volts = profile.problems.at(2);
    QCOMPARE(volts.kind, ProfileProblem::WrongType);
    QCOMPARE(volts.value, QStringLiteral("\"13.8\""));
    QCOMPARE(volts.expected, ProfileProblem::Expected::Number);
    // The Window reader renders the problem with the caption and Russian text instead of the key.
    QCOMPARE(volts.text(ProfileProblem::Reader::Window),
        QStringLiteral("«Максимальное напряжение (В)»: ожидалось число, в файле \"13.8\""));
    QVERIFY(profile.parameters.contains(QStringLiteral("PerimeterRadius")));
    QVERIFY(profile.parameters.contains(QStringLiteral("Distance")));
    // lines() puts the file name before each problem's text. Index 1 is the speed problem.
    QCOMPARE(profile.lines(QStringLiteral("base.json")).at(1), QStringLiteral("base.json: ") + speed.text());
}

void tst_ConfigProfile::keysCountByTheRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ProfileKeys>("keys");
    QTest::addColumn<QStringList>("parameters");
    const QByteArray identity
        = R"({"FirmwareVersion": "x", "SIMCCID": "1", "IMEI": "2", "ADCFactor": 3, "SerialNumber": "B 34 567890", "Speed": 90})";
    // Under import only Speed is kept from the identity keys. Under write, SerialNumber is kept as
    // well.
    QTest::newRow("identity, import") << identity << ProfileKeys::Settings << QStringList { "Speed" };
    QTest::newRow("identity, write") << identity << ProfileKeys::Writable << QStringList { "SerialNumber", "Speed" };
    // A terminal without a number reads as an empty text: not a number to write.
    QTest::newRow("empty serial number, write")
        << QByteArray(R"({"SerialNumber": "", "APN": ""})") << ProfileKeys::Writable << QStringList { "APN" };
    QTest::newRow("objects") << QByteArray(R"({"AlarmProp": {"sms": true, "gprs": false, "sms_owner": true},
        "DSensor": {"DS1": true, "DS2": true, "DS3": false, "DS4": false}})")
                             << ProfileKeys::Writable << QStringList { "AlarmProp", "DSensor" };
}

void tst_ConfigProfile::keysCountByTheRules()
{
    QFETCH(QByteArray, json);
    QFETCH(ProfileKeys, keys);
    QFETCH(QStringList, parameters);
    const ConfigProfile profile = ConfigProfile::fromJson(object(json), keys);
    QVERIFY(profile.ok());
    // Sorting makes the comparison independent of the order of the parameters.
    QStringList taken = profile.parameters.values();
    taken.sort();
    QCOMPARE(taken, parameters);
}

void tst_ConfigProfile::applySetsOnlyWhatTheProfileGave()
{
    // A CellMap stands in for the grid without widgets. ConfigTable maps each ParamId, with an
    // optional index, to its cell.
    CellMap grid;
    const CellRef speed = ConfigTable::cell(ParamId::Speed);
    const CellRef apn = ConfigTable::cell(ParamId::Apn);
    const CellRef alarmSms = ConfigTable::cell(ParamId::AlarmFlags, 0);
    const CellRef alarmGprs = ConfigTable::cell(ParamId::AlarmFlags, 1);
    const CellRef input2 = ConfigTable::cell(ParamId::DigitalInputs, 1);
    const CellRef serial = ConfigTable::cell(ParamId::SerialNumber);
    grid.setValue(speed, qint64(110));
    grid.setValue(apn, QStringLiteral("internet"));
    grid.setValue(alarmSms, true);
    grid.setValue(input2, true);
    grid.setValue(serial, QStringLiteral("A 12 123456"));

    const ConfigProfile profile = ConfigProfile::fromJson(object(R"({"Speed": 90, "AlarmProp": {"gprs": true},
        "DSensor": {"DS2Name": "Дверь"}, "SerialNumber": "B 34 567890", "PerimeterRadius": 0})"),
        ProfileKeys::Settings);
    QVERIFY(profile.ok());
    TerminalParams params(nullptr);
    // The profile gives five keys, and under Settings SerialNumber is ignored, so four are
    // applied: Speed, AlarmProp, DSensor and PerimeterRadius.
    QCOMPARE(profile.applyTo(params, grid), 4);
    QCOMPARE(grid.value(speed), QVariant(qint64(90)));
    QCOMPARE(grid.value(alarmGprs), QVariant(true));
    QCOMPARE(grid.caption(input2), QStringLiteral("Дверь"));
    // What the profile did not give stays as it was.
    QCOMPARE(grid.value(apn), QVariant(QStringLiteral("internet")));
    QCOMPARE(grid.value(alarmSms), QVariant(true));
    QCOMPARE(grid.value(input2), QVariant(true));
    QCOMPARE(grid.value(serial), QVariant(QStringLiteral("A 12 123456")));
    QCOMPARE(grid.value(ConfigTable::cell(ParamId::PerimeterRadius)), QVariant(qint64(0)));
    // An applied parameter is marked as coming from the profile. One the profile did not give
    // keeps its previous origin, None.
    QCOMPARE(params.param(ParamId::Speed).origin(), ValueOrigin::Profile);
    QCOMPARE(params.param(ParamId::Apn).origin(), ValueOrigin::None);
}

void tst_ConfigProfile::fileProblems_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QByteArray() << "cannot read";
    // A syntax error on the second line is reported with the file name and line number.
    QTest::newRow("syntax") << QByteArray("{\"Speed\": 90,\n \"APN\": }") << "profile.json:2:";
    // A duplicated key is reported as a problem rather than silently resolved.
    QTest::newRow("key twice") << QByteArray("{\"Speed\": 90, \"Speed\": 80}") << "the key \"Speed\" appears twice";
    QTest::newRow("array") << QByteArray("[{\"Speed\": 90}]") << "expected a JSON object";
}

void tst_ConfigProfile::fileProblems()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("profile.json"));
    // For the missing case no file is created, so the load fails on reading.
    if (!content.isEmpty()) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const ConfigProfile profile = ConfigProfile::load(name, ProfileKeys::Settings);
    QVERIFY(!profile.ok());
    QVERIFY2(profile.fileError.contains(error), qPrintable(profile.fileError));
    QVERIFY(profile.fileError.contains(name));
    QVERIFY(profile.parameters.isEmpty());
    // A file error is the only line, and no parameter is taken.
    QCOMPARE(profile.lines(name), QStringList { profile.fileError });
}

QTEST_GUILESS_MAIN(tst_ConfigProfile)
#include "tst_configprofile.moc"
