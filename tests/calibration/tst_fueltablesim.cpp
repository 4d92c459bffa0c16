// The fuel table protocol against the simulated terminal: what the program
// writes is what the terminal keeps, and reading gives it back.
#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"

#include "calibration/FuelTable.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QTest>

// Registers the row list as a metatype so that addColumn and QFETCH can carry it through the data
// table.
Q_DECLARE_METATYPE(QList<FuelRow>)

namespace {
// Members are built in declaration order, so pump exists before link, port and host take it, and
// link exists before table. The seed reaches sim through the constructor's initializer, and
// connectLink runs only once every member exists.
struct Bench
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    SimTerminal sim;
    ScriptedSim host { pump, port, sim };
    FuelTable table { link };

    explicit Bench(quint32 seed = 7)
        : sim(seed)
    {
        connectLink(link, port);
    }
};

// Prints the terminal's own table as space-separated "adc=litres100" pairs, the same format
// readBack uses, so both sides compare as one string. An empty table gives an empty string.
QString simTable(SimTerminal &sim)
{
    QStringList parts;
    for (const SimFuelTable::Point &p : sim.fuelTable().points())
        parts << QStringLiteral("%1=%2").arg(p.adc).arg(p.litres100);
    return parts.join(' ');
}

QString readBack(const FuelTable &table)
{
    QStringList parts;
    for (const FuelPoint &p : table.tablePoints())
        parts << QStringLiteral("%1=%2").arg(p.adc).arg(p.litresHundredths);
    return parts.join(' ');
}
} // namespace

class tst_FuelTableSim : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void clearEmptiesTheTerminal();
    void liveReading();
    void lossyLineGivesTheWholeTableOrFails_data();
    void lossyLineGivesTheWholeTableOrFails();
};

void tst_FuelTableSim::roundTrip_data()
{
    QTest::addColumn<QList<FuelRow>>("rows");
    QTest::addColumn<QString>("stored");

    QTest::newRow("one row") << QList<FuelRow> { { 410, 0.0 } } << "410=0";
    // 70000 does not fit in 16 bits and comes back as 70000 − 65536 = 4464. 0.125 litres is 12.5
    // hundredths, and it is stored as 12.
    QTest::newRow("three rows") << QList<FuelRow> { { 410, 0.0 }, { 980, 12.5 }, { 70000, 0.125 } } << "410=0 980=1250 4464=12";
    QList<FuelRow> ten;
    QStringList tenStored;
    // A full table of MaxPoints rows in which row i has ADC 300·(i+1) and 6.5·i litres, so i = 3
    // is stored as "1200=1950".
    for (int i = 0; i < FuelTable::MaxPoints; ++i) {
        ten.append({ 300 * (i + 1), 6.5 * i });
        tenStored << QStringLiteral("%1=%2").arg(300 * (i + 1)).arg(650 * i);
    }
    QTest::newRow("ten rows") << ten << tenStored.join(' ');
}

void tst_FuelTableSim::roundTrip()
{
    QFETCH(QList<FuelRow>, rows);
    QFETCH(QString, stored);
    Bench b;

    // An empty string from writePoints means success; any text would be the error.
    QCOMPARE(b.table.writePoints(rows), QString());
    QCOMPARE(simTable(b.sim), stored);

    b.table.readPoints();
    QCOMPARE(readBack(b.table), stored);
}

void tst_FuelTableSim::clearEmptiesTheTerminal()
{
    Bench b;
    QCOMPARE(b.table.writePoints({ { 100, 1.0 }, { 200, 2.0 } }), QString());

    b.table.clear();

    QCOMPARE(simTable(b.sim), QString());
    b.table.readPoints();
    QCOMPARE(readBack(b.table), QString());
}

void tst_FuelTableSim::liveReading()
{
    Bench b;
    QCOMPARE(b.table.writePoints({ { 1000, 10.0 }, { 2000, 30.0 } }), QString());
    b.sim.setFuelAdc(1500);

    QVERIFY(b.table.readCurrentValues());

    // CurrentFuel is in hundredths: halfway from 10.0 to 30.0 litres is 20.0 litres, held as 2000.
    QCOMPARE(int(b.table.CurrentAdc), 1500);
    QCOMPARE(int(b.table.CurrentFuel), 2000); // halfway between the two points
}

void tst_FuelTableSim::lossyLineGivesTheWholeTableOrFails_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<double>("dropRate");
    QTest::addColumn<bool>("write"); // else read
    // Measured with taviron-sim: reads under 10 % lost replies printed 7, 9,
    // 10, 10, 1, 10, 1 and 10 of 10 points; a write under 30 % left one point.
    for (quint32 seed : { 1, 2, 4, 5 }) { // seeds under which a read loses replies
        // addRow formats printf-style, hence "%%" for a literal percent sign.
        QTest::addRow("read, 10 %% lost, seed %u", seed) << seed << 0.1 << false;
        QTest::addRow("write, 30 %% lost, seed %u", seed) << seed << 0.3 << true;
    }
}

void tst_FuelTableSim::lossyLineGivesTheWholeTableOrFails()
{
    QFETCH(quint32, seed);
    QFETCH(double, dropRate);
    QFETCH(bool, write);
    QList<FuelRow> rows;
    QList<SimFuelTable::Point> points;
    for (int i = 0; i < FuelTable::MaxPoints; ++i) {
        rows.append({ 300 * (i + 1), 6.5 * i });
        points.append({ quint16(650 * i), quint16(300 * (i + 1)) });
    }
    Bench b(seed);
    // For a read the terminal starts with the full table. For a write it starts empty, so only
    // what got through can appear there.
    if (!write)
        b.sim.fuelTable().setPoints(points);
    b.sim.faults().dropRate = dropRate;

    if (write) {
        const QString error = b.table.writePoints(rows);
        // A write that reports an error may leave part of a table and is not checked further. One
        // that reports success must have left exactly every point.
        if (error.isEmpty())
            QCOMPARE(b.sim.fuelTable().points(), points);
    } else if (b.table.readPoints()) {
        b.sim.faults() = SimFaults {};
        QCOMPARE(readBack(b.table), simTable(b.sim));
    } else {
        // A failed read keeps no partial points and leaves an error text behind.
        QVERIFY(b.table.tablePoints().isEmpty());
        QVERIFY(!b.table.readError().isEmpty());
    }
    // Checks that the seed really lost replies; otherwise the case would prove nothing about a
    // lossy line.
    QVERIFY(b.sim.stats().dropped > 0);
}

QTEST_GUILESS_MAIN(tst_FuelTableSim)
#include "tst_fueltablesim.moc"
