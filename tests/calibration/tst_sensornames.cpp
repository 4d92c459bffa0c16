// The names of the digital inputs on the sensors page, and what entering
// the page does to them and to the table.
#include "SensorsPageRig.h"

#include "config/DigitalInputsParameter.h"
#include "config/ParameterRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A digital-inputs parameter in its own registry, preset with four names that the page is expected
// to show on entry. setName counts inputs from 0.
struct Sensors
{
    ParameterRegistry registry;
    DigitalInputsParameter digitalInputs { registry, 0xAA, 0x2B };
    Sensors()
    {
        const char *names[] = { "Бак", "Дверь", "Зажигание", "Датчик 4" };
        for (int k = 0; k < 4; ++k)
            digitalInputs.setName(k, QString::fromUtf8(names[k]));
    }
};

// The page's name edits are numbered from 1, so nameEdit(k) shows input k−1.
QStringList fieldTexts(const SensorsPageRig &rig)
{
    QStringList texts;
    for (int k = 1; k <= 4; ++k)
        texts << rig.nameEdit(k)->text();
    return texts;
}
} // namespace

class tst_SensorNames : public QObject
{
    Q_OBJECT
private slots:
    void namesBeforeFirstEntry();
    void namesSaved();
    void unsavedNamesReplacedOnEntry();
    void entryKeepsRows();
};

void tst_SensorNames::namesBeforeFirstEntry()
{
    SensorsPageRig rig;
    QSignalSpy saved(&rig.page, &SensorsPage::sensorNamesSaved);

    // Saving before any showSensorNames call has no parameter to write to: the fields keep their
    // default texts and no signal goes out.
    rig.click("saveNamesButton");

    QCOMPARE(fieldTexts(rig), (QStringList { "eDT1", "eDT2", "eDT3", "eDT4" }));
    QCOMPARE(saved.count(), 0);
}

void tst_SensorNames::namesSaved()
{
    SensorsPageRig rig;
    Sensors sensors;
    QSignalSpy saved(&rig.page, &SensorsPage::sensorNamesSaved);
    rig.page.showSensorNames(sensors.digitalInputs);
    QCOMPARE(fieldTexts(rig), (QStringList { "Бак", "Дверь", "Зажигание", "Датчик 4" }));

    // Edit 2 is input 1, which is why only names[1] changes below.
    rig.nameEdit(2)->setText("Люк  ");
    rig.click("saveNamesButton");

    const QStringList names { "Бак", "Люк  ", "Зажигание", "Датчик 4" }; // texts unchanged, blanks kept
    QCOMPARE((QStringList { sensors.digitalInputs.name(0), sensors.digitalInputs.name(1), sensors.digitalInputs.name(2),
                 sensors.digitalInputs.name(3) }),
        names);
    QCOMPARE(saved.count(), 1);
    // The signal's first argument carries the saved names as a string list.
    QCOMPARE(saved.first().first().toStringList(), names);
    QVERIFY(rig.device.bodies.isEmpty()); // names never go to the terminal
}

void tst_SensorNames::unsavedNamesReplacedOnEntry()
{
    SensorsPageRig rig;
    Sensors sensors;
    rig.page.showSensorNames(sensors.digitalInputs);
    rig.nameEdit(1)->setText("не сохранено");

    // Entering the page again reloads every field from the parameter and discards the unsaved
    // text. The parameter itself was never touched.
    rig.page.showSensorNames(sensors.digitalInputs);

    QCOMPARE(rig.nameEdit(1)->text(), QString("Бак"));
    QCOMPARE(sensors.digitalInputs.name(0), QString("Бак"));
}

void tst_SensorNames::entryKeepsRows()
{
    SensorsPageRig rig;
    Sensors sensors;
    // Three rows exist before entry and entry must leave them, so one insert gives four rows
    // numbered 1 to 4.
    rig.addRows(3);

    rig.page.showSensorNames(sensors.digitalInputs);
    rig.action("insertPointAction")->trigger();

    QCOMPARE(rig.column(SensorsPage::NumberColumn), QString("1 2 3 4"));
    QCOMPARE(rig.model()->rowCount(), 4);
}

QTEST_MAIN(tst_SensorNames)
#include "tst_sensornames.moc"
