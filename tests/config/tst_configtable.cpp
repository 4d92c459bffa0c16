// The one table of the configuration: every declared parameter the page
// shows is bound to the cells of one row, and the reading and the writing go
// in the terminal's order.
#include "config/ConfigTable.h"
#include "config/TerminalParams.h"

#include <QTest>
#include <set>

#include <algorithm>

class tst_ConfigTable : public QObject
{
    Q_OBJECT
private slots:
    void everyShownParameterHasItsCells();
    void writingGoesInTheTerminalsOrder();
    void storedObjectsAreTheWrittenFields();
    void cellsAreTheRowsEditors();
};

void tst_ConfigTable::everyShownParameterHasItsCells()
{
    std::set<ParamId> bound;
    for (const ConfigField &f : ConfigTable::fields()) {
        QVERIFY2(!bound.count(f.id()), qPrintable(f.name()));
        bound.insert(f.id());
        const int cells = f.type() == ValueType::EventFlags ? 3
            : f.type() == ValueType::Inputs                 ? DigitalInputsParameter::InputCount
                                                            : 1;
        QCOMPARE(f.cellCount, cells);
    }
    // Every declaration but the two the window checks alone (inputs now, the ADC value).
    for (const ParamDecl &d : ParamDecls::All)
        QCOMPARE(bound.count(d.id) == 1, d.id != ParamId::InputsState && d.id != ParamId::AdcValue);
}

// The terminal takes the values in this order; the flags and the inputs go
// last, after the values they qualify.
void tst_ConfigTable::writingGoesInTheTerminalsOrder()
{
    QStringList keys;
    QList<int> codes;
    for (const ConfigField &f : ConfigTable::writeOrder()) {
        keys << f.name();
        codes << f.decl->writeCode;
    }
    const QStringList expected = { "ProgrammVersion", "SerialNumber", "BasePhone", "BasePassword", "OwnerPhone", "OwnerPassword",
        "DialingPhone", "IPAddr", "IPPort", "APN", "APN_Login", "APN_Password", "Timer", "Distance", "PerimeterLatitude",
        "PerimeterLongitude", "PerimeterRadius", "Speed", "VoltageMAX", "VoltageMIN", "ParkingTime", "ActivationProp",
        "ReloadProp", "TimerProp", "DistanceProp", "VoltageMaxProp", "VoltageMinProp", "SpeedProp", "PerimetrINProp",
        "PerimetrOUTProp", "ParkingProp", "AlarmProp", "DSensorsProp", "DSensor" };
    QCOMPARE(keys, expected);
    const QList<int> expectedCodes = { 0x80, 0xA5, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8C, 0x8E, 0x90,
        0x91, 0x92, 0x98, 0x96, 0x94, 0x9A, 0x9C, 0x9D, 0x8D, 0x8F, 0x97, 0x95, 0x99, 0xA6, 0xA7, 0x9B, 0x9F, 0xAB, 0xAA };
    QCOMPARE(codes, expectedCodes);
}

void tst_ConfigTable::storedObjectsAreTheWrittenFields()
{
    const TerminalParams params(nullptr);
    QStringList stored;
    for (const Parameter *p : params.parameters())
        if (!p->key().isEmpty())
            stored << p->key();
    QStringList kept;
    for (const ConfigField &f : ConfigTable::fields())
        if (!f.identity())
            kept << f.name();
    std::sort(stored.begin(), stored.end());
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, stored);
}

void tst_ConfigTable::cellsAreTheRowsEditors()
{
    for (const ConfigField &f : ConfigTable::fields())
        for (int i = 0; i < f.cellCount; ++i) {
            const EditorDef *e = ConfigRows::editor(f.cell.row, f.cell.editor + i);
            QVERIFY2(e && e->param == f.decl, qPrintable(f.name()));
            QCOMPARE(ConfigTable::fieldAt(f.cellAt(i)), &f);
        }
    QCOMPARE(ConfigTable::cell(ParamId::PerimeterRadius).editor, 2);
    QCOMPARE(ConfigTable::field(QStringLiteral("Perimeter")), nullptr);
    QCOMPARE(ConfigTable::field(QStringLiteral("Speed")), &ConfigTable::field(ParamId::Speed));
}

QTEST_MAIN(tst_ConfigTable)
#include "tst_configtable.moc"
