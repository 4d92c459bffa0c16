// The fuel table on the sensors page: reading, editing, writing and
// clearing it, the live reading and the chart.
#include "SensorsPageRig.h"

#include "calibration/AdcCellEditor.h"
#include "calibration/CalcEdit.h"
#include "calibration/CalcPopup.h"
#include "link/Commands.h"

#include <QPushButton>
#include <QTest>
#include <QValueAxis>

// Registered so that a reply script can be a data column.
Q_DECLARE_METATYPE(FuelDevice::Script)

namespace {
using Rig = SensorsPageRig;

// Turns a brace list of replies into one Script. Scripts join with +, so a silence can sit between
// them, as in the "point lost" row.
FuelDevice::Script script(std::initializer_list<QByteArray> replies)
{
    FuelDevice::Script s;
    for (const QByteArray &r : replies)
        s.append(r);
    return s;
}
} // namespace

class tst_SensorsPage : public QObject
{
    Q_OBJECT
private slots:
    void loadTable_data();
    void loadTable();
    void removeRenumbers();
    void enabling_data();
    void enabling();
    void saveTable();
    void saveTableRefusesVolume();
    void saveTableCommitsOpenEditor();
    void clearKeepsChart();
    void refreshLabels();
    void cellRefreshFillsFocusedRow();
    void calculatorFillsVolume();
    void chartLabelsHaveRoom_data();
    void chartLabelsHaveRoom();
};

void tst_SensorsPage::loadTable_data()
{
    using P = FuelDevice;
    QTest::addColumn<FuelDevice::Script>("replies");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("adc");
    QTest::addColumn<QString>("litres");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("error");

    // A first reply with state 3 ends the read at once, and the table, the chart and the error
    // list stay empty.
    QTest::newRow("state 3 first") << script({ P::point(0, 0, 3, 0) }) << ""
                                   << ""
                                   << ""
                                   << "" << QString();
    // Rows keep the order the replies came in, while the chart is sorted by ADC. Volumes arrive as
    // hundredths, so 1050 shows as 10.5000 in the table and as 10.5 on the chart.
    QTest::newRow("three points, chart in ADC order")
        << script({ P::point(3000, 300, 0, 0), P::point(1050, 100, 1, 1), P::point(2000, 200, 2, 2) }) << "1 2 3"
        << "300 100 200"
        << "30.0000 10.5000 20.0000"
        << "100:10.5 200:20 300:30" << QString();
    // After the silence the page starts over from the first point, so the point from the first try
    // is not duplicated and three rows result.
    QTest::newRow("a point lost, read again from the first") << script({ P::point(1000, 100, 0, 0) }) + P::silence()
            + script({ P::point(1000, 100, 0, 0), P::point(2000, 200, 1, 1), P::point(3000, 300, 2, 2) })
                                                             << "1 2 3"
                                                             << "100 200 300"
                                                             << "10.0000 20.0000 30.0000"
                                                             << "100:10 200:20 300:30" << QString();
    // Never a short table: the rows from before the read stay, and the user is told.
    QTest::newRow("no answer") << P::silence() << "1 2"
                               << " "
                               << " "
                               << "" << QStringLiteral("Терминал не ответил на чтение таблицы.");
}

void tst_SensorsPage::loadTable()
{
    QFETCH(FuelDevice::Script, replies);
    QFETCH(QString, numbers);
    QFETCH(QString, adc);
    QFETCH(QString, litres);
    QFETCH(QString, chart);
    QFETCH(QString, error);
    Rig rig;
    rig.addRows(2); // rows from before the read are replaced
    bool disabledWhileReading = false;
    rig.device.pointReplies = replies;
    // Wraps the port's device so that each written frame first records whether the read action is
    // disabled, then goes on to the scripted device, which is held by copy.
    auto device = rig.port.device;
    rig.port.device = [&](const QByteArray &frame) {
        disabledWhileReading = !rig.action("readTableAction")->isEnabled();
        device(frame);
    };

    rig.action("readTableAction")->trigger();

    QVERIFY(disabledWhileReading);
    // After the read, whether it succeeded or not, the action is enabled again.
    QVERIFY(rig.action("readTableAction")->isEnabled());
    QCOMPARE(rig.column(SensorsPage::NumberColumn), numbers);
    QCOMPARE(rig.column(SensorsPage::AdcColumn), adc);
    QCOMPARE(rig.column(SensorsPage::LitresColumn), litres);
    QCOMPARE(rig.chart(), chart);
    // Expects no error at all or exactly the one the row names.
    QCOMPARE(rig.errors, error.isEmpty() ? QStringList {} : QStringList { error });
}

void tst_SensorsPage::removeRenumbers()
{
    Rig rig;
    rig.addRows(4);
    for (int r = 0; r < 4; ++r)
        rig.setRow(r, 100 * (r + 1), r + 1.0);
    // Focuses row 1, the second row with ADC 200, which removePoint deletes. The rows after it
    // move up and are renumbered.
    rig.view()->setCurrentIndex(rig.model()->index(1, SensorsPage::AdcColumn));

    rig.action("removePointAction")->trigger();

    QCOMPARE(rig.column(SensorsPage::NumberColumn), QString("1 2 3"));
    QCOMPARE(rig.column(SensorsPage::AdcColumn), QString("100 300 400"));
    QCOMPARE(rig.model()->rowCount(), 3);

    rig.view()->setCurrentIndex(QModelIndex());
    rig.page.removePoint(); // no focused row: nothing happens
    QCOMPARE(rig.model()->rowCount(), 3);
}

void tst_SensorsPage::enabling_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("save");

    // Insert is allowed until the table is full, remove needs one row, and writing needs at least
    // two rows.
    QTest::newRow("empty") << 0 << true << false << false;
    QTest::newRow("one row") << 1 << true << true << false;
    QTest::newRow("two rows") << 2 << true << true << true;
    QTest::newRow("nine rows") << 9 << true << true << true;
    QTest::newRow("ten rows") << 10 << false << true << true;
}

void tst_SensorsPage::enabling()
{
    QFETCH(int, rows);
    QFETCH(bool, insert);
    QFETCH(bool, remove);
    QFETCH(bool, save);
    Rig rig;

    rig.addRows(rows);

    QCOMPARE(rig.action("insertPointAction")->isEnabled(), insert);
    QCOMPARE(rig.action("removePointAction")->isEnabled(), remove);
    QCOMPARE(rig.action("writeTableAction")->isEnabled(), save);
    rig.page.insertPoint(); // even when called directly, never an eleventh row
    // For ten rows, qMin caps the expected count at MaxPoints.
    QCOMPARE(rig.model()->rowCount(), qMin(rows + 1, FuelTable::MaxPoints));
}

void tst_SensorsPage::saveTable()
{
    Rig rig;
    rig.addRows(3);
    rig.setRow(0, 100, 1.0);
    rig.setRow(1, 70000, 12.5);
    rig.setRow(2, 300, QVariant()); // empty volume: passed over, so no row carries the last flag
    // keepsTable lets the device store what was written, so the read-back that follows finds it.
    rig.device.keepsTable = true;
    bool disabledWhileWriting = false;
    auto device = rig.port.device;
    // The same wrapper as in loadTable, recording whether the write action is disabled while
    // frames go out.
    rig.port.device = [&](const QByteArray &frame) {
        disabledWhileWriting = !rig.action("writeTableAction")->isEnabled();
        device(frame);
    };

    rig.action("writeTableAction")->trigger();

    QList<QByteArray> sent;
    // Only the write-point frames are compared, in hex and byte for byte. The row without a volume
    // contributes none, so three rows give two frames.
    for (const QByteArray &b : rig.device.bodiesWithCode(Commands::cmdWriteFuelPoint))
        sent << b.toHex(' ');
    QCOMPARE(sent, (QList<QByteArray> { "93 06 e2 04 70 11 01 01", "93 06 64 00 64 00 02 00" }));
    QCOMPARE(rig.device.bodies.size(), 2 + 2); // and the table read back to check it
    QVERIFY(disabledWhileWriting);
    QVERIFY(rig.action("writeTableAction")->isEnabled());
    QVERIFY(rig.errors.isEmpty());
}

void tst_SensorsPage::saveTableRefusesVolume()
{
    Rig rig;
    rig.addRows(2);
    rig.setRow(0, 100, 1.0);
    rig.setRow(1, 200, 700.0);

    // 700.0 litres in the second row is refused before anything is sent.
    rig.action("writeTableAction")->trigger();

    QVERIFY(rig.device.bodies.isEmpty());
    QCOMPARE(rig.errors.size(), 1);
    // The error names the row, counted from 1.
    QVERIFY2(rig.errors.first().startsWith("Строка 2:"), qPrintable(rig.errors.first()));
}

void tst_SensorsPage::saveTableCommitsOpenEditor()
{
    Rig rig;
    rig.page.show();
    rig.addRows(2);
    rig.setRow(0, 100, 1.0);
    rig.setRow(1, 200, 2.0);
    const QModelIndex cell = rig.model()->index(1, SensorsPage::LitresColumn);
    rig.view()->setCurrentIndex(cell);
    // Opens the volume editor and types 12.5 without committing it. The write must commit the open
    // editor first, so the first frame carries 12.5 rather than the 2.0 still in the model.
    rig.view()->edit(cell);
    auto *editor = qobject_cast<CalcEdit *>(rig.view()->indexWidget(cell));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "12.5");

    rig.action("writeTableAction")->trigger();

    QCOMPARE(rig.device.bodies.first().toHex(' '), QByteArray("93 06 e2 04 c8 00 00 01"));
}

void tst_SensorsPage::clearKeepsChart()
{
    Rig rig;
    // Two points are read first so that the chart has something to keep.
    rig.device.pointReplies = script({ FuelDevice::point(1000, 100, 0, 0), FuelDevice::point(2000, 200, 2, 1) });
    rig.action("readTableAction")->trigger();

    rig.click("clearTableButton");

    QCOMPARE(rig.model()->rowCount(), 0);
    // Clearing sends one more frame and empties the rows, yet the chart still shows the points
    // last read.
    QCOMPARE(rig.device.bodies.last().toHex(' '), QByteArray("93 06 00 00 00 00 04 00"));
    QCOMPARE(rig.chart(), QString("100:10 200:20"));
}

void tst_SensorsPage::refreshLabels()
{
    Rig rig;
    // Both labels start at "0" before any reading.
    QCOMPARE(rig.label("fuelLabel"), QString("0"));
    QCOMPARE(rig.label("adcLabel"), QString("0"));
    // A level reply that the page shows as 12.34 litres and ADC 4000.
    rig.device.levelReplies = script({ QByteArray::fromHex("d204a00f") });

    rig.click("refreshButton");
    QCOMPARE(rig.label("fuelLabel"), QString("12.34"));
    QCOMPARE(rig.label("adcLabel"), QString("4000"));

    rig.device.levelReplies = script({ QByteArray::fromHex("0000") }); // too short: the last reading stays
    rig.click("refreshButton");
    QCOMPARE(rig.label("fuelLabel"), QString("12.34"));
    QCOMPARE(rig.label("adcLabel"), QString("4000"));
}

void tst_SensorsPage::cellRefreshFillsFocusedRow()
{
    Rig rig;
    rig.page.show();
    rig.addRows(2);
    rig.setRow(0, 100, 1.0);
    rig.setRow(1, 200, 2.0);
    const QModelIndex cell = rig.model()->index(1, SensorsPage::AdcColumn);
    rig.view()->setCurrentIndex(cell);
    rig.view()->edit(cell);
    auto *editor = qobject_cast<AdcCellEditor *>(rig.view()->indexWidget(cell));
    QVERIFY(editor);
    rig.device.levelReplies = script({ QByteArray::fromHex("d204a00f") });

    // The refresh button inside the ADC editor fetches a live reading and puts its ADC into the
    // edited cell of row 1 only; row 0 keeps 100.
    editor->findChild<QPushButton *>("refreshAdcButton")->click();

    QCOMPARE(editor->findChild<QLineEdit *>("adcEdit")->text(), QString("4000"));
    QCOMPARE(rig.column(SensorsPage::AdcColumn), QString("100 4000"));
    QCOMPARE(rig.column(SensorsPage::LitresColumn), QString("1.0000 2.0000")); // the volume stays
}

void tst_SensorsPage::calculatorFillsVolume()
{
    Rig rig;
    rig.page.show();
    rig.addRows(1);
    rig.setRow(0, 100, 12.5);
    const QModelIndex cell = rig.model()->index(0, SensorsPage::LitresColumn);
    rig.view()->setCurrentIndex(cell);
    rig.view()->edit(cell);
    auto *editor = qobject_cast<CalcEdit *>(rig.view()->indexWidget(cell));
    QVERIFY(editor);

    // Pressing "/", "3", "=" divides the field's 12.5 by 3, giving 4.16666….
    editor->showCalculator();
    for (const char *key : { "/", "3", "=" })
        editor->calculator()->press(QString::fromLatin1(key));

    // The editor outlived the calculator and holds its result to four decimals.
    QCOMPARE(rig.view()->indexWidget(cell), editor);
    QCOMPARE(editor->text(), QString("4.1667"));
    // writeTable commits the still-open editor into the model, which is why the column shows the
    // calculator's result afterwards.
    rig.page.writeTable();
    QCOMPARE(rig.column(SensorsPage::LitresColumn), QString("4.1667"));
}

void tst_SensorsPage::chartLabelsHaveRoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("withPoints");
    // The chart's share of the page on a 1280x800 screen, and larger ones.
    QTest::newRow("1280x800, empty") << QSize(880, 250) << false;
    QTest::newRow("1280x800, a table") << QSize(880, 250) << true;
    QTest::newRow("narrow and low") << QSize(420, 180) << true;
    QTest::newRow("tall") << QSize(880, 700) << true;
}

void tst_SensorsPage::chartLabelsHaveRoom()
{
    QFETCH(QSize, size);
    QFETCH(bool, withPoints);
    FuelChart chart;
    if (withPoints) {
        // The points span ADC 120 to 65535 and 0 to 612.25 litres, so the axes must reach the ends
        // of the 16-bit range.
        for (const QPointF &p : { QPointF(120, 0), QPointF(30500, 42.5), QPointF(65535, 612.25) })
            chart.addPoint(p.x(), p.y());
    }
    chart.resize(size);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Lets the layout settle after the window is exposed, before plotArea is read.
    QCoreApplication::processEvents();

    const QRectF plot = chart.chart()->plotArea();
    // Takes the first axis of each orientation; qobject_cast gives null if it is not a value axis.
    const auto axis = [&](Qt::Orientation o) { return qobject_cast<QValueAxis *>(chart.chart()->axes(o).constFirst()); };
    const QValueAxis *x = axis(Qt::Horizontal);
    const QValueAxis *y = axis(Qt::Vertical);
    // Requiring at least two ticks keeps the divisions by tickCount − 1 below away from zero.
    QVERIFY(x->tickCount() >= 2 && y->tickCount() >= 2);
    // A label stands a line apart from the next, or the chart shows "…".
    const QFontMetrics yFont(y->labelsFont());
    // With n ticks the plot height splits into n − 1 gaps, and each gap must be at least one and a
    // half label heights.
    QVERIFY2(plot.height() / (y->tickCount() - 1) >= 1.5 * yFont.height(), qPrintable(QString::number(y->tickCount())));
    const QFontMetrics xFont(x->labelsFont());
    // The widest x label is taken to be the axis maximum, rounded, e.g. "65535" for the full
    // table. Each gap must hold it plus one average character.
    const double widest = xFont.horizontalAdvance(QString::number(qRound(x->max())));
    QVERIFY2(
        plot.width() / (x->tickCount() - 1) >= widest + xFont.averageCharWidth(), qPrintable(QString::number(x->tickCount())));
    // The whole table stays in view.
    if (withPoints) {
        QVERIFY(x->min() <= 120 && x->max() >= 65535);
        QVERIFY(y->min() <= 0 && y->max() >= 612.25);
    }
}

QTEST_MAIN(tst_SensorsPage)
#include "tst_sensorspage.moc"
