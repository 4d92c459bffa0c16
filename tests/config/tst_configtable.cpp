// The one table of the configuration: every parameter bound once, to an
// object of the right class, with places in the reading and the writing that
// leave no gap and no double.
#include "config/ConfigTable.h"
#include "config/TerminalParams.h"

#include <QSet>
#include <QTest>

#include <algorithm>

class tst_ConfigTable : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldHasItsObject();
    void ordersHaveNoGap_data();
    void ordersHaveNoGap();
    void storedObjectsAreTheWrittenFields();
    void cellsAreTheRowsEditors();
};

void tst_ConfigTable::everyFieldHasItsObject()
{
    const TerminalParams params(nullptr);
    QSet<QString> names;
    for (const ConfigField &f : ConfigTable::fields()) {
        QVERIFY2(!names.contains(f.name), qPrintable(f.name));
        names.insert(f.name);
        Parameter &p = params.find(f.name);
        bool fits = false;
        switch (f.conversion) {
        case Conversion::Text:
        case Conversion::Ccid:
        case Conversion::SerialNumber:
            fits = dynamic_cast<TextParameter *>(&p) && !dynamic_cast<IpAddressParameter *>(&p);
            break;
        case Conversion::IpAddress:
            fits = dynamic_cast<IpAddressParameter *>(&p);
            break;
        case Conversion::AdcFactor:
        case Conversion::Coordinate:
            fits = dynamic_cast<FloatParameter *>(&p);
            break;
        case Conversion::Port:
        case Conversion::Word:
        case Conversion::Volts:
            fits = dynamic_cast<WordParameter *>(&p);
            break;
        case Conversion::DWord:
            fits = dynamic_cast<DWordParameter *>(&p);
            break;
        case Conversion::Interval:
            fits = dynamic_cast<IntervalParameter *>(&p);
            break;
        case Conversion::EventFlags:
            fits = dynamic_cast<EventFlagsParameter *>(&p) && f.cellCount == 3;
            break;
        case Conversion::Inputs:
            fits = dynamic_cast<DigitalInputsParameter *>(&p) && f.cellCount == DigitalInputsParameter::InputCount;
            break;
        case Conversion::None:
            break;
        }
        QVERIFY2(fits, qPrintable(f.name));
        // A written one has a write code (the ADC factor has one too, for its own dialog).
        if (f.written())
            QVERIFY2(p.writeCode() != 0, qPrintable(f.name));
    }
    // Every object but the two the window checks alone (inputs now, ADC value).
    QCOMPARE(names.size(), params.parameterCount() - 2);
}

void tst_ConfigTable::ordersHaveNoGap_data()
{
    QTest::addColumn<bool>("reading");
    QTest::newRow("read") << true;
    QTest::newRow("write") << false;
}

void tst_ConfigTable::ordersHaveNoGap()
{
    QFETCH(bool, reading);
    const QList<ConfigField> &list = reading ? ConfigTable::readOrder() : ConfigTable::writeOrder();
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(reading ? list.at(i).readOrder : list.at(i).writeOrder, i);
    QCOMPARE(list.size(), reading ? 38 : 34);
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
            kept << f.name;
    std::sort(stored.begin(), stored.end());
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, stored);
}

void tst_ConfigTable::cellsAreTheRowsEditors()
{
    for (const ConfigField &f : ConfigTable::fields())
        for (int i = 0; i < f.cellCount; ++i) {
            const EditorDef *e = ConfigRows::editor(f.cell.row, f.cell.editor + i);
            QVERIFY2(e && e->param == f.name, qPrintable(f.name));
        }
    QCOMPARE(ConfigTable::cell(QStringLiteral("PerimeterRadius")).editor, 2);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ConfigTable::field(QStringLiteral("Perimeter")));
}

QTEST_MAIN(tst_ConfigTable)
#include "tst_configtable.moc"
