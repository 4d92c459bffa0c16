// "Прочитать из файла": objects without a store key load nothing, and every
// stored value is checked by the rules a typed one meets; what fails is named
// in one message and leaves its cell (and its object) as it was.
#include "config/CellMap.h"
#include "config/ConfigTable.h"
#include "config/ParamsFile.h"
#include "config/TerminalParams.h"
#include "settings/XmlStore.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_ParamsFileLoad : public QObject
{
    Q_OBJECT
private slots:
    void keylessObjectsKeepTheirValues();
    void damagedValueKeepsItsCell_data();
    void damagedValueKeepsItsCell();
    void failuresListedTogether();
};

// Values are set in memory first, then a store is written holding only DSensor_DS3Name and
// SpeedProp_sms. The load must change just the two objects those keys belong to and leave every
// other value as set, including those of keylessFlags.
void tst_ParamsFileLoad::keylessObjectsKeepTheirValues()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath(QStringLiteral("tvConfigC.xml")));
    TerminalParams params(&store);
    // keylessFlags is built by the test on params rather than taken from it with at<>(), and the
    // load is expected to leave its flags as set here.
    EventFlagsParameter keylessFlags(params, 200, 100);
    params.at<ParamId::InputsState>().setState(2, true);
    params.at<ParamId::InputsState>().setName(2, QStringLiteral("Люк"));
    params.at<ParamId::AdcFactor>().setFloatValue(12.3456f);
    keylessFlags.setSms(true);
    keylessFlags.setSmsOwner(true);
    store.open();
    // DS3 in the key lands at index 2 below, so the inputs are counted from zero.
    store.writeString(QStringLiteral("Params"), QStringLiteral("DSensor_DS3Name"), QStringLiteral("Дверь"));
    store.writeString(QStringLiteral("Params"), QStringLiteral("SpeedProp_sms"), QStringLiteral("1"));
    store.close();

    CellMap cells;
    QVERIFY(ParamsFile::load(params, cells).ok());
    QVERIFY(params.at<ParamId::InputsState>().state(2));
    QCOMPARE(params.at<ParamId::InputsState>().name(2), QStringLiteral("Люк"));
    QCOMPARE(params.at<ParamId::AdcFactor>().floatValue(), 12.3456f);
    QVERIFY(keylessFlags.sms());
    // gprs was never set, and SpeedProp_sms belongs to another object, so it must still be false.
    QVERIFY(!keylessFlags.gprs());
    QVERIFY(keylessFlags.smsOwner());
    // The stored ones did load.
    QCOMPARE(params.at<ParamId::DigitalInputs>().name(2), QStringLiteral("Дверь"));
    QVERIFY(params.at<ParamId::SpeedFlags>().sms());
}

// Each row stores one bad value under key, the value the user had typed into that key's cell, and
// a fragment the error must contain, mostly naming what is allowed.
void tst_ParamsFileLoad::damagedValueKeepsItsCell_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("previous"); // the cell's value before the load
    QTest::addColumn<QString>("allowed");
    // 99999 exceeds the 65535 upper bound of Speed, so the message gives the whole allowed range.
    QTest::newRow("speed") << "Speed"
                           << "99999" << QVariant(qint64(90)) << "не целое число от 0 до 65535";
    QTest::newRow("volts over") << "VoltageMAX"
                                << "999999" << QVariant(30.0) << "вне диапазона 0..65535 мВ";
    QTest::newRow("negative distance") << "Distance"
                                       << "-7" << QVariant(qint64(5000)) << "не целое число от 0 до 4294967295";
    // 1e999 overflows a double, so it is reported as not a number rather than as out of range.
    QTest::newRow("latitude overflow") << "PerimeterLatitude"
                                       << "1e999" << QVariant(55.752) << "не число";
    QTest::newRow("port") << "IPPort"
                          << "99999" << QVariant(QStringLiteral("20332")) << "не целое число от 0 до 65535";
    // Chinese characters cannot be encoded in Windows-1251, and the message names that encoding.
    QTest::newRow("phone in Chinese") << "BasePhone"
                                      << "电话号码" << QVariant(QStringLiteral("+79161234567")) << "Windows-1251";
    QTest::newRow("address") << "IPAddr"
                             << "300.1.2.3" << QVariant(QStringLiteral("85.143.20.17")) << "300.1.2.3";
    // 02/1 has only two of the four slash-separated parts the interval pattern asks for.
    QTest::newRow("incomplete interval") << "Timer"
                                         << "02/1" << QVariant(QStringLiteral("00/01/00/00")) << "ДД/ЧЧ/ММ/СС";
}

void tst_ParamsFileLoad::damagedValueKeepsItsCell()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, previous);
    QFETCH(QString, allowed);
    QTemporaryDir dir;
    XmlStore store(dir.filePath(QStringLiteral("tvConfigC.xml")));
    store.open();
    // A valid APN beside the bad key shows that one failure does not stop the rest of the file
    // from loading.
    store.writeString(QStringLiteral("Params"), key, stored);
    store.writeString(QStringLiteral("Params"), QStringLiteral("APN"), QStringLiteral("internet"));
    store.close();
    TerminalParams params(&store);
    CellMap cells;
    // The user typed the cell's value.
    cells.setValue(ConfigTable::field(key)->cell, previous);
    // Marking the parameter Edited, with its cell set, is what lets the later save keep the typed
    // value instead of the file's.
    params.param(ConfigTable::field(key)->id()).setOrigin(ValueOrigin::Edited);

    const ConfigResult result = ParamsFile::load(params, cells);
    QCOMPARE(result.outcome, ConfigResult::Failed);
    QVERIFY2(result.error.contains(QStringLiteral("%1 = «%2»: ").arg(key, stored)), qPrintable(result.error));
    QVERIFY2(result.error.contains(allowed), qPrintable(result.error));
    // One line break means a heading plus exactly one failure line, so no other key was reported.
    QCOMPARE(result.error.count(QLatin1Char('\n')), 1); // the heading and this one value
    QCOMPARE(cells.value(ConfigTable::field(key)->cell), previous);
    // The rest of the file did load.
    QCOMPARE(cells.value(ConfigTable::cell(ParamId::Apn)), QVariant(QStringLiteral("internet")));

    // The typed value stays the page's: a save keeps it, not the file's.
    QVERIFY(ParamsFile::save(params, cells).ok());
    store.open();
    const QString saved = store.readString(QStringLiteral("Params"), key);
    store.close();
    QVERIFY2(saved != stored, qPrintable(saved));
}

// Two bad keys and one valid one: the error lists both failures, and the valid radius still loads.
void tst_ParamsFileLoad::failuresListedTogether()
{
    QTemporaryDir dir;
    XmlStore store(dir.filePath(QStringLiteral("tvConfigC.xml")));
    store.open();
    store.writeString(QStringLiteral("Params"), QStringLiteral("Speed"), QStringLiteral("99999"));
    store.writeString(QStringLiteral("Params"), QStringLiteral("ParkingTime"), QStringLiteral("1/2"));
    store.writeString(QStringLiteral("Params"), QStringLiteral("PerimeterRadius"), QStringLiteral("250"));
    store.close();
    TerminalParams params(&store);
    CellMap cells;
    const ConfigResult result = ParamsFile::load(params, cells);
    QCOMPARE(result.outcome, ConfigResult::Failed);
    const QStringList lines = result.error.split(QLatin1Char('\n'));
    // Splitting on line breaks gives the heading and one line per failure, 1 + 2 = 3, with the
    // good PerimeterRadius not listed.
    QCOMPARE(lines.size(), 3);
    // In the order of the page.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("Speed = «99999»")), qPrintable(result.error));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("ParkingTime = «1/2»")), qPrintable(result.error));
    QCOMPARE(cells.value(ConfigTable::cell(ParamId::PerimeterRadius)).toLongLong(), 250);
}

QTEST_GUILESS_MAIN(tst_ParamsFileLoad)
#include "tst_paramsfileload.moc"
