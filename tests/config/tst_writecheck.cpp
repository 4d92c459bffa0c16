#include "SimConfigPage.h"

#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "config/GridCell.h"
#include "config/TerminalParams.h"
#include "sim/SimTerminal.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

// After a complete writing the page reads back what it sent: a value the
// terminal acknowledged but did not keep is named, stays a change and goes
// again with the next writing.
class tst_WriteCheck : public QObject
{
    Q_OBJECT

private slots:
    void writingIsReadBack_data();
    void writingIsReadBack();
};

namespace {
constexpr quint8 SpeedRead = 25;
constexpr quint8 AlarmFlagsRead = 32;
const QString SpeedWrite = QStringLiteral("98 02 5F 00"); // Speed 95

bool isRead(const QString &body)
{
    return body.left(2).toUInt(nullptr, 16) < 0x80;
}

// The user reads the terminal, then types a speed and an APN and switches
// off the alarm's SMS.
void editAfterReading(SimConfigPage &page)
{
    QVERIFY(page.actions.readConfig().ok());
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 110);
    QCOMPARE(page.grid.value({ "alarmFlags", 0 }), QVariant(true));
    QAbstractSpinBox *speed = page.grid.cell("speed", 0)->findChild<QAbstractSpinBox *>();
    speed->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(speed, "95");
    QTest::keyClick(speed, Qt::Key_Enter);
    QLineEdit *apn = page.grid.cell("apn", 0)->findChild<QLineEdit *>();
    apn->setFocus();
    apn->selectAll();
    QTest::keyClicks(apn, "m2m.test");
    page.grid.cell("alarmFlags", 0)->findChild<QCheckBox *>()->click();
    QCOMPARE(page.actions.changedCount(), 3);
}
} // namespace

void tst_WriteCheck::writingIsReadBack_data()
{
    QTest::addColumn<QList<int>>("forgotten"); // parameters the terminal acknowledges and does not keep
    QTest::addColumn<QList<int>>("silent"); // request codes the terminal ignores
    QTest::addColumn<int>("stopAt"); // the user stops after this many values read back; 0: never
    QTest::addColumn<int>("check"); // how the reading back ends
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("changed"); // rows still changed after the writing

    QTest::newRow("every value kept") << QList<int> {} << QList<int> {} << 0 << int(ConfigResult::Done) << QString()
                                      << QStringList {};
    QTest::newRow("speed not kept") << QList<int> { SpeedRead } << QList<int> {} << 0 << int(ConfigResult::Failed)
                                    << QStringLiteral("Терминал не сохранил: Скорость (км/ч) (записано 95, прочитано 110)")
                                    << QStringList { "speed" };
    QTest::newRow("an event flag and the speed not kept")
        << QList<int> { SpeedRead, AlarmFlagsRead } << QList<int> {} << 0 << int(ConfigResult::Failed)
        << QStringLiteral("Терминал не сохранил: Скорость (км/ч) (записано 95, прочитано 110); "
                          "Тревога: SMS (записано нет, прочитано да)")
        << QStringList { "speed", "alarmFlags" };
    QTest::newRow("reading back unanswered")
        << QList<int> {} << QList<int> { SpeedRead } << 0 << int(ConfigResult::Unanswered) << QString() << QStringList {};
    QTest::newRow("reading back stopped") << QList<int> {} << QList<int> {} << 2 << int(ConfigResult::Stopped) << QString()
                                          << QStringList {};
}

void tst_WriteCheck::writingIsReadBack()
{
    QFETCH(QList<int>, forgotten);
    QFETCH(QList<int>, silent);
    QFETCH(int, stopAt);
    QFETCH(int, check);
    QFETCH(QString, error);
    QFETCH(QStringList, changed);
    SimConfigPage page;
    page.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.grid));
    editAfterReading(page);
    if (QTest::currentTestFailed())
        return;
    for (const int number : forgotten)
        page.sim.faults().forgottenParameters.insert(quint8(number));
    for (const int code : silent)
        page.sim.faults().silentCodes.insert(quint8(code));
    // The counts the check reports, and the user's stop while it runs.
    bool checking = false;
    QList<std::pair<int, int>> checkCounts;
    auto watcher = std::make_unique<QObject>();
    connect(&page.actions, &ConfigActions::checking, watcher.get(), [&] { checking = true; });
    connect(&page.actions, &ConfigActions::counted, watcher.get(), [&](int done, int total) {
        if (!checking)
            return;
        checkCounts << std::pair { done, total };
        if (done == stopAt)
            page.actions.stopButton()->click();
    });

    page.port.written.clear();
    const ConfigResult result = page.actions.writeConfig();
    QCOMPARE(result.outcome, ConfigResult::Done); // the writing itself went through
    QVERIFY(result.check.has_value());
    QCOMPARE(int(result.check->outcome), check);
    QCOMPARE(result.ok(), check == ConfigResult::Done);
    QCOMPARE(result.error, error);
    QVERIFY2(page.errors.isEmpty(), qPrintable(page.errors.join('\n')));

    // The fifteen values written (two edits, the twelve event flags and the
    // inputs), then the read requests of those read back.
    const QStringList bodies = page.bodies();
    QCOMPARE(result.sent.size(), 15);
    for (int i = 0; i < bodies.size(); ++i)
        QVERIFY2(isRead(bodies.at(i)) == (i >= 15), qPrintable(bodies.join('|')));
    QVERIFY(bodies.mid(0, 15).contains(SpeedWrite));
    QCOMPARE(checkCounts.isEmpty(), check == ConfigResult::Unanswered && result.check->done == 0);
    if (!checkCounts.isEmpty())
        QCOMPARE(checkCounts.last(), std::pair(result.check->done, result.check->total));
    QCOMPARE(result.check->total, 15);
    QCOMPARE(result.check->done < result.check->total, check == ConfigResult::Unanswered || check == ConfigResult::Stopped);
    if (stopAt > 0)
        QCOMPARE(result.check->done, stopAt + 1); // after the value whose request was in flight

    // What was not kept shows as typed and still a change; the rest is the terminal's.
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 95);
    QCOMPARE(page.grid.value({ "alarmFlags", 0 }), QVariant(false));
    for (const char *row : { "speed", "apn", "alarmFlags" }) {
        const bool stays = changed.contains(QLatin1String(row));
        QVERIFY2((page.grid.mark({ row, 0 }) == GridCell::Mark::Changed) == stays, row);
        QCOMPARE(page.params.param(ConfigTable::fieldAt({ row, 0 })->id()).origin(),
            stays ? ValueOrigin::Edited : ValueOrigin::Terminal);
    }
    QCOMPARE(page.actions.changedCount(), changed.size());

    // The next writing sends the speed again if it was not kept (the event
    // flags always go), and the terminal ends up with every edit.
    watcher.reset();
    page.sim.faults() = SimFaults();
    page.port.written.clear();
    QVERIFY(page.actions.writeConfig().ok());
    QCOMPARE(page.bodies().contains(SpeedWrite), changed.contains(QStringLiteral("speed")));
    QCOMPARE(page.actions.changedCount(), 0);
    QCOMPARE(page.sim.parameters().value(ParamId::Speed).toHex(' ').toUpper(), QByteArray("5F 00"));
    // The terminal's alarm flags were all on; the SMS is off now.
    QCOMPARE(
        page.sim.parameters().value(ParamId::AlarmFlags), QByteArray(1, char(EventFlagsParameter::byteFor(false, true, true))));
    QCOMPARE(page.grid.value({ "alarmFlags", 0 }), QVariant(false));
}

QTEST_MAIN(tst_WriteCheck)
#include "tst_writecheck.moc"
