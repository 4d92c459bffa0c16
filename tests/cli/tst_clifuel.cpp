// fuel read / write / clear / level against the simulated terminal: the JSON
// printed, the table the terminal ends up with, and bad files that send nothing.
#include "CliBench.h"
#include "CliScratch.h"

#include <QtTest>

class tst_CliFuel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readPrintsTheTable();
    void writeThenReadRoundTrips();
    void clearEmptiesTheTable();
    void levelPrintsTheSensorReading();
    void silentTerminalExitsOne_data();
    void silentTerminalExitsOne();
    void badTableFileSendsNothing_data();
    void badTableFileSendsNothing();
    void lateRepliesOfAnEarlierRunPassedOver();
    void readOverLossyLine_data();
    void readOverLossyLine();
    void writeOverLossyLine_data();
    void writeOverLossyLine();
    void portLostIsReported_data();
    void portLostIsReported();

private:
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliFuel::init()
{
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("table.json"));
}

void tst_CliFuel::readPrintsTheTable()
{
    CliBench b;
    // Points are litres in hundredths, then the ADC value: 1250 is 12.5 l at ADC 900.
    b.sim.fuelTable().setPoints({ { 0, 100 }, { 1250, 900 }, { 6000, 3100 } });
    QCOMPARE(b.run(m_scratch->args({ "fuel", "read" })), 0);
    QCOMPARE(b.out,
        QString("[\n  {\"adc\":100,\"litres\":0},\n  {\"adc\":900,\"litres\":12.5},\n"
                "  {\"adc\":3100,\"litres\":60}\n]\n"));
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    // The first request reads the first point of the table.
    QCOMPARE(b.requests().first(), QString("14 01 00"));
}

void tst_CliFuel::writeThenReadRoundTrips()
{
    CliBench b;
    const QString name
        = m_scratch->file(R"([{"adc": 120, "litres": 0}, {"adc": 1500, "litres": 20.125}, {"adc": 3000, "litres": 47.5}])");
    QCOMPARE(b.run(m_scratch->args({ "fuel", "write", name })), 0);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    // Last row first; 20.125 l is 2012 hundredths (the half goes to the even
    // one). Then the table is read back to check it.
    QCOMPARE(b.requests(),
        QStringList({ "93 06 8e 12 b8 0b 00 02", "93 06 dc 07 dc 05 01 01", "93 06 00 00 78 00 02 00", "14 01 00", "14 01 01",
            "14 01 01" }));
    const QList<SimFuelTable::Point> expected { { 0, 120 }, { 2012, 1500 }, { 4750, 3000 } };
    QCOMPARE(b.sim.fuelTable().points(), expected);

    // Reading back prints 20.12, the two-decimal value stored for 20.125.
    QCOMPARE(b.run(m_scratch->args({ "fuel", "read" })), 0);
    QCOMPARE(b.out,
        QString("[\n  {\"adc\":120,\"litres\":0},\n  {\"adc\":1500,\"litres\":20.12},\n"
                "  {\"adc\":3000,\"litres\":47.5}\n]\n"));
}

void tst_CliFuel::clearEmptiesTheTable()
{
    CliBench b;
    b.sim.fuelTable().setPoints({ { 0, 100 }, { 1250, 900 } });
    QCOMPARE(b.run(m_scratch->args({ "fuel", "clear" })), 0);
    // Clearing takes a single frame and prints nothing.
    QCOMPARE(b.requests(), QStringList { "93 06 00 00 00 00 04 00" });
    QVERIFY(b.sim.fuelTable().points().isEmpty());
    QVERIFY(b.out.isEmpty());
}

void tst_CliFuel::levelPrintsTheSensorReading()
{
    CliBench b;
    b.sim.fuelTable().setPoints({ { 0, 0 }, { 10000, 4000 } });
    // On the line from (0 l, ADC 0) to (100 l, ADC 4000), ADC 1000 lies a quarter of the way
    // along, so the reading is 25 l.
    b.sim.setFuelAdc(1000);
    QCOMPARE(b.run(m_scratch->args({ "fuel", "level" })), 0);
    QCOMPARE(b.out, QString("{\"litres\":25,\"adc\":1000}\n"));
    QCOMPARE(b.requests(), QStringList { "21 01" });
}

void tst_CliFuel::silentTerminalExitsOne_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<quint8>("code");
    // Each code is the first byte of the command's first request, as seen in the request checks
    // above.
    QTest::newRow("read") << QStringList { "fuel", "read" } << quint8(0x14);
    QTest::newRow("clear") << QStringList { "fuel", "clear" } << quint8(0x93);
    QTest::newRow("level") << QStringList { "fuel", "level" } << quint8(0x21);
}

void tst_CliFuel::silentTerminalExitsOne()
{
    QFETCH(QStringList, command);
    QFETCH(quint8, code);
    CliBench b;
    b.sim.faults().silentCodes.insert(code);
    QCOMPARE(b.run(m_scratch->args(command)), 1);
    QVERIFY(b.out.isEmpty());
    QVERIFY2(b.err.contains("did not"), qPrintable(b.err));
}

void tst_CliFuel::badTableFileSendsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("syntax") << QByteArray("[{\"adc\":1,\"litres\":2},\n {\"adc\" 3}]")
                            << "table.json:2:10: not valid JSON: missing name separator";
    QTest::newRow("object instead of array") << QByteArray(R"({"adc": 1, "litres": 2})") << "expected an array";
    QTest::newRow("one point") << QByteArray(R"([{"adc": 1, "litres": 2}])") << "2 to 10 points, this one has 1";
    QTest::newRow("eleven points") << QByteArray(
        "[" + QByteArray(R"({"adc": 1, "litres": 2},)").repeated(10) + R"({"adc": 1, "litres": 2}])")
                                   << "this one has 11";
    QTest::newRow("point not an object") << QByteArray(R"([{"adc": 1, "litres": 2}, 5])") << "[1]: expected an object";
    QTest::newRow("adc as text") << QByteArray(R"([{"adc": 1, "litres": 2}, {"adc": "7", "litres": 2}])") << "[1].adc";
    QTest::newRow("adc fraction") << QByteArray(R"([{"adc": 1.5, "litres": 2}, {"adc": 7, "litres": 2}])") << "[0].adc";
    QTest::newRow("adc above 16 bits") << QByteArray(R"([{"adc": 1, "litres": 2}, {"adc": 70000, "litres": 2}])")
                                       << "[1].adc: expected a whole number from 0 to 65535";
    QTest::newRow("negative litres") << QByteArray(R"([{"adc": 1, "litres": -0.01}, {"adc": 7, "litres": 2}])") << "[0].litres";
    QTest::newRow("litres too many") << QByteArray(R"([{"adc": 1, "litres": 2}, {"adc": 7, "litres": 655.36}])")
                                     << "[1].litres: expected a volume from 0 to 655.35";
    QTest::newRow("litres missing") << QByteArray(R"([{"adc": 1, "litres": 2}, {"adc": 7}])") << "[1].litres";
    QTest::newRow("unknown key") << QByteArray(R"([{"adc": 1, "litres": 2, "volts": 3}, {"adc": 7, "litres": 2}])")
                                 << "[0].volts: unknown key";
}

void tst_CliFuel::badTableFileSendsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    CliBench b;
    // The two points set here must survive every refused file; the size check at the end relies on
    // them.
    b.sim.fuelTable().setPoints({ { 0, 100 }, { 1250, 900 } });
    QCOMPARE(b.run(m_scratch->args({ "fuel", "write", m_scratch->file(content) })), 2);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    QVERIFY(!b.portOpened);
    QVERIFY(b.written.isEmpty());
    QCOMPARE(b.sim.fuelTable().points().size(), 2);
}

namespace {
// Ten points, the most a table may hold: 0 to 58.5 l in steps of 6.5 l, at ADC 300 to 3000.
QList<SimFuelTable::Point> tenPoints()
{
    QList<SimFuelTable::Point> points;
    for (int i = 0; i < 10; ++i)
        points.append({ quint16(650 * i), quint16(300 * (i + 1)) });
    return points;
}

QString tableJson(const QList<SimFuelTable::Point> &points)
{
    QStringList items;
    for (const SimFuelTable::Point &p : points)
        items << QStringLiteral("  {\"adc\":%1,\"litres\":%2}").arg(p.adc).arg(p.litres100 / 100.0);
    return "[\n" + items.join(",\n") + "\n]\n";
}
} // namespace

void tst_CliFuel::lateRepliesOfAnEarlierRunPassedOver()
{
    // Measured with taviron-sim --latency 1200: back-to-back reads printed []
    // when the "no point" reply to the end of the run before came in first.
    CliBench b;
    b.oneLine = true;
    b.sim.fuelTable().setPoints(tenPoints());
    b.sim.faults().latencyMs = 1200;
    // Each run starts while the 1200 ms replies of the run before may still be arriving. Each of
    // the four runs must still print all ten points.
    for (int run = 1; run <= 4; ++run) {
        QCOMPARE(b.run(m_scratch->args({ "fuel", "read" })), 0);
        QCOMPARE(b.out, tableJson(tenPoints()));
    }
}

void tst_CliFuel::readOverLossyLine_data()
{
    QTest::addColumn<quint32>("seed");
    // The fault measured with taviron-sim --drop-rate 0.1: reads printed 7,
    // 9, 10, 10, 1, 10, 1 and 10 of the 10 points, with exit status 0.
    for (quint32 seed : { 1, 2, 4, 5, 7, 8, 9, 10 }) // seeds under which replies are lost
        QTest::addRow("seed %u", seed) << seed;
}

void tst_CliFuel::readOverLossyLine()
{
    QFETCH(quint32, seed);
    CliBench b(seed);
    b.sim.fuelTable().setPoints(tenPoints());
    b.sim.faults().dropRate = 0.1;
    const int status = b.run(m_scratch->args({ "fuel", "read" }));
    // The whole table, or nothing and a failure: never a short table.
    if (status == 0) {
        QCOMPARE(b.out, tableJson(tenPoints()));
    } else {
        QCOMPARE(status, 1);
        QVERIFY(b.out.isEmpty());
        QVERIFY2(b.err.contains("the table was not read whole"), qPrintable(b.err));
    }
    // Checks that the seed really did lose a reply, so a pass does not come from a clean line.
    QVERIFY(b.sim.stats().dropped > 0);
}

void tst_CliFuel::writeOverLossyLine_data()
{
    QTest::addColumn<quint32>("seed");
    // Measured with taviron-sim --drop-rate 0.3: a first row sent again
    // started a new table, and the terminal kept one point; exit status 0.
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void tst_CliFuel::writeOverLossyLine()
{
    QFETCH(quint32, seed);
    CliBench b(seed);
    b.sim.faults().dropRate = 0.3;
    const QString name = m_scratch->file(tableJson(tenPoints()).toUtf8());
    const int status = b.run(m_scratch->args({ "fuel", "write", name }));
    if (status == 0) {
        // A row sent twice must never end with a shorter table reported as a success.
        QCOMPARE(b.sim.fuelTable().points(), tenPoints());
    } else {
        QCOMPARE(status, 1);
        QVERIFY2(b.err.contains("Таблица"), qPrintable(b.err));
    }
    QVERIFY(b.sim.stats().dropped > 0);
}

void tst_CliFuel::portLostIsReported_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("afterFrames");
    QTest::newRow("read") << QStringList { "fuel", "read" } << 4;
    // TABLE is replaced by a path to a file written in the test.
    QTest::newRow("write") << QStringList { "fuel", "write", "TABLE" } << 2;
    QTest::newRow("level") << QStringList { "fuel", "level" } << 1;
}

void tst_CliFuel::portLostIsReported()
{
    QFETCH(QStringList, command);
    QFETCH(int, afterFrames);
    CliBench b;
    b.sim.fuelTable().setPoints(tenPoints());
    // The port disappears after this many frames, so exactly that many are recorded as written.
    b.vanishAfterFrames = afterFrames;
    command.replaceInStrings("TABLE", m_scratch->file(tableJson(tenPoints()).toUtf8()));
    QCOMPARE(b.run(m_scratch->args(command)), 1);
    QVERIFY2(b.err.contains("taviron-cli: the port went away: "), qPrintable(b.err));
    QVERIFY(b.out.isEmpty());
    QCOMPARE(b.written.size(), afterFrames);
}

QTEST_GUILESS_MAIN(tst_CliFuel)
#include "tst_clifuel.moc"
