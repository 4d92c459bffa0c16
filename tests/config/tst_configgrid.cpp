/*
 * Drives ConfigGrid widgets as a user would and checks what they hold: the row table, folding
 * categories, Null versus empty cells, the copy menu, editor limits, masked text and the input
 * radio buttons. Several tests build a SimConfigPage, whose grid, actions, params, port log and
 * error list let ConfigActions read from and write to the simulated terminal. readFromSimulator
 * instead wires that chain by hand from a VirtualPump, Link, ScriptedPort and SimTerminal. Other
 * tests give TerminalParams a lambda as its exchange function, so they can count, record or answer
 * requests themselves. Cells are addressed by row name and editor index, as in CellRef { "speed",
 * 0 }.
 */
#include "ConnectLink.h"
#include "ReadingRequests.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "SimConfigPage.h"
#include "VirtualPump.h"

#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigJson.h"
#include "config/GridCell.h"
#include "config/GridRow.h"
#include "config/ParamsFile.h"
#include "config/TerminalParams.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The configuration grid as the user meets it: rows, captions, editors,
// Null cells, the copy menu, and a reading from the simulated terminal.
class tst_ConfigGrid : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheTable();
    void categoriesFold();
    void nullStaysApartFromEmpty();
    void copyMenu();
    void numbersOutsideTheEditorLimits_data();
    void numbersOutsideTheEditorLimits();
    void typingBeyondTheLimitsIsRefusedVisibly();
    void oneWriteNamesEveryBadValue();
    void maskedCellKeepsWhatWasTyped();
    void inputNamesAndStates();
    void inputsUnknownUntilRead();
    void numbersEmptyUntilKnown_data();
    void numbersEmptyUntilKnown();
    void readFromSimulator();
    void writeErrorIsShown();
    void readEditWriteOnTheWire();
    void stopButtonEndsTheReading();
    void noGreyCellsAfterReadingAndWriting();
    void retypedToTheTerminalsValueIsNoChange_data();
    void retypedToTheTerminalsValueIsNoChange();
};

void tst_ConfigGrid::rowsFollowTheTable()
{
    ConfigGrid grid;
    // The header width is pinned to 316, so any change to the grid's header layout shows up here.
    QCOMPARE(grid.headerWidth(), 316);
    // The grid has one GridRow per RowDef of ConfigRows, in the same order, so index i pairs each
    // widget row with its definition: same object name, one cell per editor, and the editor's
    // caption.
    QCOMPARE(grid.rows().size(), ConfigRows::rows().size());
    for (int i = 0; i < grid.rows().size(); ++i) {
        const GridRow *row = grid.rows().at(i);
        const RowDef &def = ConfigRows::rows().at(i);
        QCOMPARE(row->objectName(), def.name);
        QCOMPARE(row->cellCount(), def.editors.size());
        for (int e = 0; e < def.editors.size(); ++e)
            QCOMPARE(row->caption(e), def.editors.at(e).caption);
    }
    // Spot checks by name: a category row shows its caption at index 0, and a CellRef caption
    // picks one editor's caption within its row, such as editor 1 of server or editor 2 of
    // alarmFlags.
    QCOMPARE(grid.row("general")->caption(0), QStringLiteral("Общие"));
    QCOMPARE(grid.caption({ "server", 1 }), QStringLiteral("Порт"));
    QCOMPARE(grid.caption({ "alarmFlags", 2 }), QStringLiteral("SMS владельцу"));
    // autoTransfer has a row in the table but is hidden from a fresh grid, while inputs is shown.
    QVERIFY(!grid.isRowShown("autoTransfer"));
    QVERIFY(grid.isRowShown("inputs"));
    // Editors by kind: the firmware version is a label, the events check boxes,
    // the inputs two radio buttons.
    QVERIFY(grid.cell("firmwareVersion", 0)->findChild<QLineEdit *>() == nullptr);
    // hardwareVersion is editable text, unlike firmwareVersion just above.
    QVERIFY(grid.cell("hardwareVersion", 0)->findChild<QLineEdit *>());
    QVERIFY(grid.cell("reloadFlags", 1)->findChild<QCheckBox *>());
    // The radio order matters to later tests: index 0 is "Замкнут" and index 1 is "Разомкнут", so
    // at(1) is the open choice.
    const QList<QRadioButton *> radios = grid.cell("inputs", 0)->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 2);
    QCOMPARE(radios.at(0)->text(), QStringLiteral("Замкнут"));
    QCOMPARE(radios.at(1)->text(), QStringLiteral("Разомкнут"));
}

void tst_ConfigGrid::categoriesFold()
{
    ConfigGrid grid;
    GridRow *connection = grid.row("connection");
    // Folding connection hides its child apn but not the sibling category eventParameters.
    // Unfolding it shows apn again.
    connection->setExpanded(false);
    QVERIFY(!grid.isRowShown("apn"));
    QVERIFY(grid.isRowShown("eventParameters"));
    connection->setExpanded(true);
    QVERIFY(grid.isRowShown("apn"));
    // Folding reaches through nested categories, not only direct children.
    grid.row("eventParameters")->setExpanded(false);
    QVERIFY(!grid.isRowShown("perimeterZone")); // two levels down
    // The event categories have no button: they stay open.
    grid.row("timerEvent")->setExpanded(false);
    QVERIFY(grid.isRowShown("timerFlags"));
}

void tst_ConfigGrid::nullStaysApartFromEmpty()
{
    ConfigGrid grid;
    // A fresh grid starts imei and serialNumber as an invalid QVariant (Null). hardwareVersion
    // starts as an empty string, the server port as "0", and the voltages as 12 and 6.
    QVERIFY(!grid.value({ "imei", 0 }).isValid());
    QVERIFY(!grid.value({ "serialNumber", 0 }).isValid());
    QCOMPARE(grid.value({ "hardwareVersion", 0 }), QVariant(QString()));
    QCOMPARE(grid.value({ "server", 1 }), QVariant("0"));
    QCOMPARE(grid.value({ "voltageMax", 0 }).toDouble(), 12.0);
    QCOMPARE(grid.value({ "voltageMin", 0 }).toDouble(), 6.0);

    // Setting an invalid QVariant makes the cell Null. Typing "1" turns it into text, and erasing
    // that character leaves an empty string rather than Null, so the two states stay distinct.
    grid.setValue({ "server", 0 }, QVariant());
    QVERIFY(!grid.value({ "server", 0 }).isValid());
    QTest::keyClicks(grid.cell("server", 0)->findChild<QLineEdit *>(), "1");
    QCOMPARE(grid.value({ "server", 0 }), QVariant("1"));
    QTest::keyClick(grid.cell("server", 0)->findChild<QLineEdit *>(), Qt::Key_Backspace);
    QCOMPARE(grid.value({ "server", 0 }), QVariant(QString())); // typed away: empty, no longer Null
}

void tst_ConfigGrid::copyMenu()
{
    ConfigGrid grid;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    grid.copyImei(); // Null: nothing to copy, the clipboard stays usable
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    // Each action is found by object name and copies its cell's current value, so renaming an
    // action breaks these lookups.
    grid.setValue({ "imei", 0 }, "356938035643809");
    grid.findChild<QAction *>("copyImeiAction")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("356938035643809"));
    grid.setValue({ "serialNumber", 0 }, "A 12 123456");
    grid.findChild<QAction *>("copySerialNumberAction")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("A 12 123456"));
    grid.setValue({ "simCcid", 0 }, "89071001234567890123");
    grid.findChild<QAction *>("copySimCcidAction")->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("89071001234567890123"));
    QStringList items;
    // The menu order is SIMCCID, IMEI, serial number, which differs from the order in which the
    // actions are triggered above.
    for (QAction *a : grid.findChild<QMenu *>("copyMenu")->actions())
        items << a->text();
    QCOMPARE(items, (QStringList { "Копировать SIMCCID", "Копировать IMEI", "Копировать серийный номер" }));
}

void tst_ConfigGrid::numbersOutsideTheEditorLimits_data()
{
    // Each row sets a value in code and expects the same text from the cell's displayText and from
    // its editor's line edit.
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("editor");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    // The limits come from the editors: distance is at least 100 and speed at most 300. 4294967295
    // is 2^32-1, the top of the distance range.
    QTest::newRow("distance 0 below 100") << "distance" << 0 << QVariant(qint64(0)) << "0";
    QTest::newRow("distance 2^32-1") << "distance" << 0 << QVariant(qint64(4294967295)) << "4294967295";
    QTest::newRow("speed 400 above 300") << "speed" << 0 << QVariant(qint64(400)) << "400";
    QTest::newRow("voltage 0 below 6") << "voltageMax" << 0 << QVariant(0.0) << "0";
    QTest::newRow("voltage 12") << "voltageMax" << 0 << QVariant(12.0) << "12";
    // Fractions keep three decimals as given, e.g. 12.346 is shown as 12.346, not rounded to the
    // editor's step.
    QTest::newRow("voltage 12.346") << "voltageMin" << 0 << QVariant(12.346) << "12.346";
    QTest::newRow("latitude cut") << "perimeterZone" << 0 << QVariant(55.124) << "55.124";
    QTest::newRow("longitude negative") << "perimeterZone" << 1 << QVariant(-37.123) << "-37.123";
}

void tst_ConfigGrid::numbersOutsideTheEditorLimits()
{
    QFETCH(QString, row);
    QFETCH(int, editor);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    ConfigGrid grid;
    grid.setValue({ row, editor }, value);
    // commitEdits flushes the editors back into the values. If an editor clamped 0 up to 100 here,
    // value() would no longer equal what was set.
    grid.commitEdits();
    QCOMPARE(grid.value({ row, editor }), value);
    QCOMPARE(grid.cell(row, editor)->displayText(), shown);
    QCOMPARE(grid.cell(row, editor)->findChild<QLineEdit *>()->text(), shown);
}

void tst_ConfigGrid::typingBeyondTheLimitsIsRefusedVisibly()
{
    ConfigGrid grid;
    grid.setValue({ "speed", 0 }, qint64(0));
    GridCell *cell = grid.cell("speed", 0);
    auto *speed = cell->findChild<QAbstractSpinBox *>();
    QLineEdit *text = speed->findChild<QLineEdit *>();
    // Selecting all first makes the keys replace the old text, and Enter commits it.
    const auto type = [&](const char *keys) {
        text->selectAll();
        QTest::keyClicks(speed, keys);
        QTest::keyClick(speed, Qt::Key_Enter);
    };
    // No digit is swallowed: the value stays as typed, shown refused.
    type("99999");
    // 99999 is kept as the value, not cut to 300. The cell is marked refused, its tooltip gives
    // the range 0 to 300, and its text turns red.
    QCOMPARE(grid.value({ "speed", 0 }), QVariant(qint64(99999)));
    QCOMPARE(text->text(), QStringLiteral("99999"));
    QVERIFY(cell->isRefused());
    QVERIFY2(speed->toolTip().contains(QStringLiteral("от 0 до 300")), qPrintable(speed->toolTip()));
    QCOMPARE(speed->palette().color(QPalette::Text), QColor(Qt::red));
    // A value inside the range clears the refused mark and empties the tooltip.
    type("90");
    QCOMPARE(grid.value({ "speed", 0 }), QVariant(qint64(90)));
    QVERIFY(!cell->isRefused());
    QVERIFY(speed->toolTip().isEmpty());
    // Text that is no number is still refused as it is typed.
    type("9x");
    // The letter is dropped while typing, leaving 9, which lies within 0 to 300.
    QCOMPARE(grid.value({ "speed", 0 }), QVariant(qint64(9)));
    // Stepping from a value shown below the minimum goes to the limit.
    grid.setValue({ "distance", 0 }, qint64(0));
    auto *distance = grid.cell("distance", 0)->findChild<QAbstractSpinBox *>();
    // The distance minimum is 100, so from 0 one step up lands on 100, which is within range and
    // not refused.
    distance->stepUp();
    QCOMPARE(grid.value({ "distance", 0 }), QVariant(qint64(100)));
    QVERIFY(!grid.cell("distance", 0)->isRefused());
    distance->findChild<QLineEdit *>()->selectAll();
    // Typing 50, below the minimum of 100, keeps 50, and the tooltip names the range 100 to
    // 4294967295.
    QTest::keyClicks(distance, "50");
    QTest::keyClick(distance, Qt::Key_Enter);
    QCOMPARE(grid.value({ "distance", 0 }), QVariant(qint64(50)));
    QVERIFY2(distance->toolTip().contains(QStringLiteral("от 100 до 4294967295")), qPrintable(distance->toolTip()));
}

void tst_ConfigGrid::oneWriteNamesEveryBadValue()
{
    SimConfigPage page;
    // The grid has to be shown and active for setFocus and Tab to move focus between editors.
    page.grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&page.grid));
    // The lambda prefers a spin box and falls back to a line edit. Tab leaves the editor, which
    // commits what was typed.
    const auto type = [&page](const char *row, int editor, const char *keys) {
        QWidget *cell = page.grid.cell(row, editor);
        QWidget *editorWidget = cell->findChild<QAbstractSpinBox *>();
        if (!editorWidget)
            editorWidget = cell->findChild<QLineEdit *>();
        editorWidget->setFocus();
        QTest::keyClicks(editorWidget, keys);
        QTest::keyClick(editorWidget, Qt::Key_Tab);
    };
    // Three bad values at once: speed above 300, a timer cut short, and port 65536.
    type("speed", 0, "99999");
    type("timer", 0, "02/1");
    type("server", 1, "65536");
    page.actions.writeConfig();
    // One writing gives exactly one message, with three lines (two newlines), one per bad value,
    // each naming the caption and, where checked, the value and the limit.
    QCOMPARE(page.errors.size(), 1);
    const QString message = page.errors.first();
    QCOMPARE(message.count(QLatin1Char('\n')), 2);
    for (const QString &part : { QStringLiteral("«Скорость (км/ч)»"), QStringLiteral("99999"), QStringLiteral("300"),
             QStringLiteral("«Таймер (Дни/часы/минуты/секунды)»"), QStringLiteral("«Порт»"), QStringLiteral("65536") })
        QVERIFY2(message.contains(part), qPrintable(part + QStringLiteral(" in ") + message));
    // An empty port log means nothing was sent.
    QVERIFY(page.port.written.isEmpty());
}

void tst_ConfigGrid::maskedCellKeepsWhatWasTyped()
{
    // An incomplete text stays in the cell (the writing refuses it with a
    // message) instead of the old value coming back without a word.
    ConfigGrid grid;
    // The serial number editor is masked. The partial "A 1" stays as typed after a commit.
    QLineEdit *serial = grid.cell("serialNumber", 0)->findChild<QLineEdit *>();
    QTest::keyClicks(serial, "A 1");
    grid.commitEdits();
    QCOMPARE(grid.value({ "serialNumber", 0 }), QVariant("A 1"));
    QCOMPARE(serial->text(), QStringLiteral("A 1"));
    // After clearing, the full serial number is taken as typed.
    serial->clear();
    QTest::keyClicks(serial, "A 12 123456");
    grid.commitEdits();
    QCOMPARE(grid.value({ "serialNumber", 0 }), QVariant("A 12 123456"));

    // The timer editor behaves the same: "02/1" is kept, then a full interval replaces it.
    QLineEdit *timer = grid.cell("timer", 0)->findChild<QLineEdit *>();
    QTest::keyClicks(timer, "02/1");
    grid.commitEdits();
    QCOMPARE(grid.value({ "timer", 0 }), QVariant("02/1"));
    timer->clear();
    QTest::keyClicks(timer, "01/23/59/00");
    grid.commitEdits();
    QCOMPARE(grid.value({ "timer", 0 }), QVariant("01/23/59/00"));
}

void tst_ConfigGrid::inputNamesAndStates()
{
    // With no exchange function the params talk to no link. They serve only as a source and sink
    // for names and states.
    TerminalParams params(nullptr);
    params.at<ParamId::DigitalInputs>().setName(0, QStringLiteral("Дверь"));
    params.at<ParamId::DigitalInputs>().setState(3, true);
    ConfigGrid grid;
    // copyToCells turns input names into captions and input states into radio choices.
    ParamsFile::copyToCells(params, grid);
    QCOMPARE(grid.caption({ "inputs", 0 }), QStringLiteral("Дверь"));
    // A state of true shows as radio index 1, "Разомкнут".
    QVERIFY(grid.cell("inputs", 3)->findChildren<QRadioButton *>().at(1)->isChecked());
    grid.cell("inputs", 1)->findChildren<QRadioButton *>().at(1)->click();
    grid.setCaption({ "inputs", 2 }, QStringLiteral("Капот"));
    params.param(ParamId::DigitalInputs).setOrigin(ValueOrigin::Edited); // as the page marks a click
    // copyFromCells reads the cells back into the params.
    ParamsFile::copyFromCells(params, grid);
    // Inputs 1 and 3 are now open, which sets bits 1 and 3: 0x02 | 0x08 = 0x0A. A caption set in
    // the grid becomes the input's name.
    QCOMPARE(params.at<ParamId::DigitalInputs>().stateByte(), quint8(0x0A));
    QCOMPARE(params.at<ParamId::DigitalInputs>().name(2), QStringLiteral("Капот"));
}

void tst_ConfigGrid::inputsUnknownUntilRead()
{
    SimConfigPage page;
    // Counts the checked radios of one input. 0 means neither choice is made.
    const auto ticked = [&page](int input) {
        int n = 0;
        for (const QRadioButton *choice : page.grid.cell("inputs", input)->findChildren<QRadioButton *>())
            n += choice->isChecked();
        return n;
    };
    // Before any reading, no radio of the four inputs is checked and each cell is Null.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(ticked(i), 0);
        QVERIFY(page.grid.cell("inputs", i)->isNull());
    }
    // After a reading, each input has exactly one choice.
    QVERIFY(page.actions.readConfig().ok());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ticked(i), 1);
    // Once known, a click moves the choice: the two stay exclusive.
    QRadioButton *open = page.grid.cell("inputs", 0)->findChildren<QRadioButton *>().at(1);
    QRadioButton *closed = page.grid.cell("inputs", 0)->findChildren<QRadioButton *>().at(0);
    (open->isChecked() ? closed : open)->click();
    QCOMPARE(ticked(0), 1);
}

void tst_ConfigGrid::numbersEmptyUntilKnown_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("typed"); // empty for a cell the user cannot type into

    QTest::newRow("word") << "speed" << 0 << "90";
    QTest::newRow("dword whose minimum is above 0") << "distance" << 0 << "150";
    QTest::newRow("coordinate") << "perimeterZone" << 0 << "45.5";
    QTest::newRow("volts") << "voltageMax" << 0 << "24";
    // adcFactor has no spin box. Its value is read from a QLabel and cannot be typed, hence the
    // empty typed column.
    QTest::newRow("ADC factor") << "adcFactor" << 0 << "";
}

// A number nobody gave is not shown as 0: the user would take it for the
// terminal's, and the box would look like one worth sending.
void tst_ConfigGrid::numbersEmptyUntilKnown()
{
    QFETCH(QString, row);
    QFETCH(int, editor);
    QFETCH(QString, typed);
    SimConfigPage page;
    ParamsFile::copyToCells(page.params, page.grid); // as the window starts
    GridCell *cell = page.grid.cell(row, editor);
    auto *spin = cell->findChild<QAbstractSpinBox *>();
    const auto shown = [&] { return spin ? spin->text() : cell->findChild<QLabel *>()->text(); };
    QCOMPARE(shown(), QString());
    if (spin) {
        QVERIFY(cell->isNull());
        // Passing through the box leaves it as it was.
        QFocusEvent out(QEvent::FocusOut);
        // The FocusOut event is sent straight to the spin box, without a real focus change.
        QApplication::sendEvent(spin, &out);
        QVERIFY(cell->isNull());
        QCOMPARE(shown(), QString());
    }

    // After the reading, the editor shows the cell's displayText, and that text is not empty.
    QVERIFY(page.actions.readConfig().ok());
    QVERIFY(!cell->isNull());
    QCOMPARE(shown(), cell->displayText());
    QVERIFY(!shown().isEmpty());

    if (!typed.isEmpty()) {
        ParamsFile::copyToCells(TerminalParams(nullptr, {}), page.grid); // no values again
        QCOMPARE(shown(), QString());
        // Typed into the empty box, "45.5" shows as "45.5" and its value is 45.5, so there is no
        // hidden default underneath.
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(shown(), typed);
        QCOMPARE(cell->value().toDouble(), typed.toDouble());
    }
}

void tst_ConfigGrid::readFromSimulator()
{
    // The pump carries bytes between the Link and the ScriptedPort, and ScriptedSim answers from
    // the SimTerminal.
    VirtualPump pump;
    Link link(pump);
    ScriptedPort port(pump);
    SimTerminal sim;
    ScriptedSim host(pump, port, sim);
    connectLink(link, port);

    // Each request of the params goes out through link.exchange and comes back as the answer.
    TerminalParams params(nullptr, [&](const QByteArray &r) { return link.exchange(r); });
    ConfigGrid grid;
    grid.resize(760, 1500);
    QProgressBar bar;
    bar.setRange(0, 100);
    QList<int> positions;
    // Records every value the bar passes through during the reading.
    connect(&bar, &QProgressBar::valueChanged, this, [&](int v) { positions << v; });
    ConfigActions actions(params, grid, &bar);
    actions.readConfig();

    QVERIFY(!positions.isEmpty());
    // When the reading ends, the bar is back at 0, the stop button is hidden and the actions are
    // no longer busy.
    QCOMPARE(positions.last(), 0);
    QCOMPARE(bar.value(), 0);
    QVERIFY(!actions.stopButton()->isVisible());
    QVERIFY(!actions.busy());
    QVERIFY(!grid.value({ "hardwareVersion", 0 }).toString().isEmpty());
    QVERIFY(!grid.value({ "imei", 0 }).toString().isEmpty());
    // The serial number has 11 characters, the length of "A 12 123456". The CCID has at least 19.
    QCOMPARE(grid.value({ "serialNumber", 0 }).toString().size(), 11);
    QCOMPARE(grid.value({ "simCcid", 0 }).toString().size() >= 19, true);

    grid.show();
    // A screenshot is saved only when the environment variable names a directory.
    const QString dir = qEnvironmentVariable("TAVIRON_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(grid.grab().save(QDir(dir).filePath("config-grid.png")));
}

void tst_ConfigGrid::writeErrorIsShown()
{
    int sent = 0;
    // The exchange counts each request and answers with an empty array, so any request sent would
    // show in sent.
    TerminalParams params(nullptr, [&](const QByteArray &) {
        ++sent;
        return QByteArray();
    });
    ConfigGrid grid;
    grid.resize(760, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    QProgressBar bar;
    ConfigActions actions(params, grid, &bar);
    QStringList shown;
    // Replacing showError collects messages instead of showing them.
    actions.showError = [&](const QString &text) { shown << text; };
    // Distance and radius get valid values, so the timer is the only bad one.
    grid.setValue({ "distance", 0 }, qint64(1000));
    grid.setValue({ "perimeterZone", 2 }, qint64(50));
    // Typed as the user would: an interval cut short.
    QLineEdit *timer = grid.cell("timer", 0)->findChild<QLineEdit *>();
    timer->setFocus();
    QTest::keyClicks(timer, "02/1");
    actions.writeConfig();
    // Exactly one message, naming the timer's caption, the typed "02/1" and the pattern
    // ДД/ЧЧ/ММ/СС. The value is kept and focus stays in the timer.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("«Таймер (Дни/часы/минуты/секунды)»")), qPrintable(shown.first()));
    QVERIFY(shown.first().contains("02/1"));
    QVERIFY(shown.first().contains(QStringLiteral("ДД/ЧЧ/ММ/СС")));
    QCOMPARE(sent, 0); // nothing of the configuration went out
    QCOMPARE(grid.value({ "timer", 0 }), QVariant("02/1"));
    QVERIFY(timer->hasFocus());
    QVERIFY(bar.value() <= 0); // the bar never moved
    QVERIFY(!actions.busy());

    // Port 65536 is set and cellEdited is raised for it. The timer is then given a full interval,
    // so the port is the only bad value this time.
    grid.setValue({ "server", 1 }, "65536");
    emit grid.cellEdited(QStringLiteral("server"), 1);
    grid.setValue({ "timer", 0 }, "02/01/00/00");
    actions.writeConfig();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.last().contains(QStringLiteral("«Порт»")));
    QVERIFY(shown.last().contains("65536"));
    QCOMPARE(sent, 0);
    // Focus moves to the port's editor, the bad cell of this writing.
    QVERIFY(grid.cell("server", 1)->findChild<QLineEdit *>()->hasFocus());
}

void tst_ConfigGrid::stopButtonEndsTheReading()
{
    ConfigGrid grid;
    QProgressBar bar;
    std::unique_ptr<ConfigActions> actions;
    QList<QByteArray> requests;
    bool stopShown = false;
    // The exchange records each request, notes whether the stop button was ever visible, and
    // clicks it while the third request is being answered.
    TerminalParams params(nullptr, [&](const QByteArray &request) {
        requests << request;
        stopShown = stopShown || !actions->stopButton()->isHidden();
        if (requests.size() == 3)
            actions->stopButton()->click(); // the user, while the third request waits
        // Every request is answered with "x", so hardwareVersion reads as "x".
        return QByteArray("x");
    });
    actions = std::make_unique<ConfigActions>(params, grid, &bar);
    actions->readConfig();
    QVERIFY(stopShown);
    QCOMPARE(requests.size(), 3); // 01, 7D, 0C: nothing after the request in flight
    QCOMPARE(grid.value({ "hardwareVersion", 0 }), QVariant("x"));
    // imei stays Null because its request was never sent.
    QVERIFY(!grid.value({ "imei", 0 }).isValid());
    QVERIFY(actions->stopButton()->isHidden());
    QCOMPARE(bar.value(), 0);
    actions->readConfig(); // a new reading starts afresh
    // The second reading sends the full readingRequests() count on top of the first three, so
    // stopping leaves no state that cuts the next reading short.
    QCOMPARE(requests.size(), 3 + readingRequests());
}

void tst_ConfigGrid::readEditWriteOnTheWire()
{
    SimConfigPage page;
    ConfigGrid &grid = page.grid;
    ConfigActions &actions = page.actions;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    actions.readConfig();
    // The simulated terminal holds speed 110.
    QCOMPARE(grid.value({ "speed", 0 }).toLongLong(), 110);
    QCOMPARE(grid.value({ "perimeterZone", 0 }).toDouble(), 55.752); // the terminal holds 55.7522

    // The user types a speed and an APN and switches an event's SMS.
    QAbstractSpinBox *speed = grid.cell("speed", 0)->findChild<QAbstractSpinBox *>();
    speed->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(speed, "95");
    QTest::keyClick(speed, Qt::Key_Enter);
    QLineEdit *apn = grid.cell("apn", 0)->findChild<QLineEdit *>();
    apn->setFocus();
    apn->selectAll();
    QTest::keyClicks(apn, "m2m.test");
    // The old SMS flag is kept to check after reading back that the click toggled it.
    const bool alarmSms = grid.value({ "alarmFlags", 0 }).toBool();
    grid.cell("alarmFlags", 0)->findChild<QCheckBox *>()->click();
    for (const CellRef &c : { CellRef { "speed", 0 }, CellRef { "apn", 0 }, CellRef { "alarmFlags", 1 } })
        QVERIFY2(grid.mark(c) == GridCell::Mark::Changed, qPrintable(c.row));
    QCOMPARE(grid.mark({ "perimeterZone", 0 }), GridCell::Mark::Plain);
    // Three edits give a changed count of 3. The perimeter, which was not touched, stays Plain.
    QCOMPARE(actions.changedCount(), 3);

    // Clearing the port log leaves in bodies only the writing's traffic.
    page.port.written.clear();
    actions.writeConfig();
    QVERIFY2(page.questions.isEmpty(), qPrintable(page.questions.join('\n'))); // everything was read
    const QStringList bodies = page.bodies();
    QStringList writes;
    for (const QString &body : bodies)
        if (body.left(2).toUInt(nullptr, 16) >= 0x80)
            writes << body;
    // The two edited values, in the order of writing, then the twelve event
    // flags and the inputs, which always go; the perimeter stays as it was.
    // Then only the reading back of those.
    QCOMPARE(bodies.mid(0, 2), QStringList({ "88 08 6D 32 6D 2E 74 65 73 74", "98 02 5F 00" }));
    // 2 edited values plus 13 that always go: the twelve event flags and the inputs.
    QCOMPARE(writes.size(), 2 + 13);
    // All writes come before any other body.
    QCOMPARE(bodies.mid(0, writes.size()), writes);
    for (const QString &body : std::as_const(bodies))
        QVERIFY2(!body.startsWith("90") && !body.startsWith("91"), qPrintable(body));
    // A writing clears the Changed marks and the changed count.
    QCOMPARE(grid.mark({ "speed", 0 }), GridCell::Mark::Plain);
    QCOMPARE(actions.changedCount(), 0);

    // Read back: the terminal kept the edits and its own perimeter.
    actions.readConfig();
    QCOMPARE(grid.value({ "speed", 0 }).toLongLong(), 95);
    QCOMPARE(grid.value({ "apn", 0 }), QVariant("m2m.test"));
    QCOMPARE(grid.value({ "alarmFlags", 0 }), QVariant(!alarmSms));
    // The floats are compared exactly, so the perimeter is the terminal's own value and not one
    // rounded through the grid.
    QCOMPARE(page.params.at<ParamId::PerimeterLatitude>().floatValue(), 55.7522f);
    QCOMPARE(page.params.at<ParamId::PerimeterLongitude>().floatValue(), 37.6156f);
}

// Every value cell of the page, marked plain and painted in the plain base
// colour as the user sees it in its row (not the grey between cells).
static void verifyAllPlain(const ConfigGrid &grid, const char *when)
{
    // Each value cell's left margin must show this base colour.
    const QColor base = grid.palette().color(QPalette::Base);
    for (GridRow *row : grid.rows()) {
        // Category rows are skipped, since they hold no value cells.
        if (row->isCategory())
            continue;
        // Each row is grabbed once and all its cells are probed in that image.
        const QImage seen = row->grab().toImage();
        for (int i = 0; i < row->cellCount(); ++i) {
            const GridCell *cell = row->cell(i);
            const QString where = QStringLiteral("%1 %2 %3").arg(QLatin1String(when), row->def().name).arg(i);
            QVERIFY2(cell->mark() == GridCell::Mark::Plain, qPrintable(where));
            // The layout's margin at the cell's left edge shows its background.
            const QPoint edge = cell->geometry().topLeft() + QPoint(0, cell->height() / 2);
            QVERIFY2(seen.pixelColor(edge) == base, qPrintable(where + " " + seen.pixelColor(edge).name()));
        }
    }
}

void tst_ConfigGrid::noGreyCellsAfterReadingAndWriting()
{
    SimConfigPage page;
    page.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.grid));
    // Changes in rows of several values, then a full reading over them.
    const auto change = [&page] {
        page.grid.cell("speedFlags", 1)->findChild<QCheckBox *>()->click();
        const QList<QRadioButton *> input = page.grid.cell("inputs", 2)->findChildren<QRadioButton *>();
        // Clicking the radio that is not checked always changes the input, so it is marked
        // Changed.
        input.at(input.at(1)->isChecked() ? 0 : 1)->click();
        QLineEdit *apn = page.grid.cell("apn", 1)->findChild<QLineEdit *>();
        apn->setFocus();
        QTest::keyClicks(apn, "x");
        QCOMPARE(page.grid.mark({ "inputs", 2 }), GridCell::Mark::Changed);
    };
    change();
    // A full reading over the changes must clear every mark and colour.
    QVERIFY(page.actions.readConfig().ok());
    verifyAllPlain(page.grid, "read");
    change();
    // A writing must do the same.
    QVERIFY(page.actions.writeConfig().ok());
    verifyAllPlain(page.grid, "written");
}

void tst_ConfigGrid::retypedToTheTerminalsValueIsNoChange_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("other"); // typed first; empty: the box is clicked
    QTest::newRow("whole number") << "speed" << 0 << "95";
    QTest::newRow("fraction") << "perimeterZone" << 0 << "54.5";
    QTest::newRow("text") << "apn" << 0 << "m2m.test";
    QTest::newRow("interval") << "timer" << 0 << "01/02/03/04";
    // An event flag has no line edit. Clicking the check box twice returns it to its read value.
    QTest::newRow("event flag") << "alarmFlags" << 1 << "";
}

// The user types another value, then what the cell showed after the reading:
// the terminal holds it, so there is nothing to write.
void tst_ConfigGrid::retypedToTheTerminalsValueIsNoChange()
{
    QFETCH(QString, row);
    QFETCH(int, editor);
    QFETCH(QString, other);
    SimConfigPage page;
    page.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.grid));
    QVERIFY(page.actions.readConfig().ok());
    // A snapshot of the page right after the reading, used as the reference.
    const OrderedJson read = ConfigJson::fromConfig(page.params, page.grid);
    GridCell *cell = page.grid.cell(row, editor);
    QLineEdit *edit = cell->findChild<QLineEdit *>();
    // The text shown after the reading. It is empty for a check box, which the lambda then clicks
    // instead.
    const QString shown = edit ? edit->text() : QString();
    const auto type = [&](const QString &text) {
        if (text.isEmpty()) {
            cell->findChild<QCheckBox *>()->click();
            return;
        }
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Enter);
    };
    // The other value marks the cell Changed and makes the changed count 1.
    type(other);
    QCOMPARE(page.grid.mark({ row, editor }), GridCell::Mark::Changed);
    QCOMPARE(page.actions.changedCount(), 1);
    // Typing the read text back clears the mark and the count.
    type(shown);
    QCOMPARE(page.grid.mark({ row, editor }), GridCell::Mark::Plain);
    QCOMPARE(page.actions.changedCount(), 0);
    // The page is as read, down to the float the terminal gave.
    QCOMPARE(ConfigJson::fromConfig(page.params, page.grid).toObject(), read.toObject());
    // A writing sends what one after it would: what always goes, not the value.
    page.port.written.clear();
    // Two consecutive writings must send the same bodies, so the cell typed back is not among
    // them.
    QVERIFY(page.actions.writeConfig().ok());
    const QStringList sent = page.bodies();
    page.port.written.clear();
    QVERIFY(page.actions.writeConfig().ok());
    QCOMPARE(sent, page.bodies());
}

QTEST_MAIN(tst_ConfigGrid)
#include "tst_configgrid.moc"
