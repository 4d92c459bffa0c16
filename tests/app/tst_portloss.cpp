// The port's lamps, and a USB adapter pulled and plugged in again while the
// program runs.
#include "MainFixture.h"

#include "app/MainStatusBar.h"
#include "app/StatusLamp.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "link/Commands.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Start-up on ttyUSB0; "Порт…" then chooses ttyUSB1.
MainWindow &startOnFirstOfTwoPorts(MainFixture &f)
{
    // The fixture counts showings of the port dialog from 1 at start-up; every later showing picks
    // ttyUSB1, and returning true accepts the dialog.
    f.dialogAnswer = [](Port::Settings &s, int showing) {
        s.name = showing == 1 ? QStringLiteral("ttyUSB0") : QStringLiteral("ttyUSB1");
        return true;
    };
    MainWindow &w = f.start();
    w.updateActions();
    return w;
}

void idle(int ms = 20)
{
    // A local event loop lets queued events and timers run for the given milliseconds before the
    // test checks what they changed.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const StatusLamp &lamp(const MainFixture &f, const char *name)
{
    return f.part<StatusLamp>(QString::fromLatin1(name));
}

// Every adapter made here shares vendor, product and manufacturer, so only the serial number tells
// two of them apart.
PortWatcher::Identity adapter(const QString &name, const QString &serial)
{
    PortWatcher::Identity id;
    id.name = name;
    id.hasIds = true;
    id.vendor = 0x0403;
    id.product = 0x6001;
    id.manufacturer = QStringLiteral("FTDI");
    id.serialNumber = serial;
    return id;
}
} // namespace

class tst_PortLoss : public QObject
{
    Q_OBJECT
private slots:
    void lampsFollowThePort();
    void adapterComesBack_data();
    void adapterComesBack();
    void portWithoutAdapterComesBackUnderItsName_data();
    void portWithoutAdapterComesBackUnderItsName();
    void operationCutByTheLossIsNotResumed();
    void terminalFoundOnANewPortByImei_data();
    void terminalFoundOnANewPortByImei();
    void searchOfferedAfterSilence_data();
    void searchOfferedAfterSilence();
    void autoPortOffersTheStoredOne();
    void anotherPortAfterALoss();
    void failedChoiceKeepsTheOldPort();
    void noChoiceWhileTheBootloaderHasThePort();
    void newPortIsContactedAndValuesUnread_data();
    void newPortIsContactedAndValuesUnread();
    void oldTerminalsValuesAreSentToTheNewOne();
    void cancelledContactClosesThePort();
};

void tst_PortLoss::lampsFollowThePort()
{
    MainFixture f;
    f.start();
    const StatusLamp &portLamp = lamp(f, "portLamp");
    const StatusLamp &transmitLamp = lamp(f, "transmitLamp");
    const StatusLamp &receiveLamp = lamp(f, "receiveLamp");
    // The port lamp is checked after the event loop has run, since the lamps are checked only
    // after events are processed.
    idle();
    QVERIFY(portLamp.isLit());
    QTRY_VERIFY(!transmitLamp.isLit() && !receiveLamp.isLit());
    f.link.SendFrame(Commands::setMode(WorkMode::Main));
    // Sending lights the transmit lamp at once, with no waiting, while the receive lamp stays dark
    // until bytes come in.
    QVERIFY(transmitLamp.isLit());
    QVERIFY(!receiveLamp.isLit());
    f.port().inject(QByteArrayLiteral("x"));
    QVERIFY(receiveLamp.isLit());
    // A quiet line lets them go dark again.
    QTRY_VERIFY(!transmitLamp.isLit() && !receiveLamp.isLit());
    f.port().close();
    idle();
    // Closing the port puts out the port lamp once events have run.
    QVERIFY(!portLamp.isLit());
}

void tst_PortLoss::adapterComesBack_data()
{
    QTest::addColumn<QString>("returningSerial");
    QTest::addColumn<bool>("reopened");
    QTest::newRow("same adapter, new name") << "A10K3" << true;
    QTest::newRow("another adapter of the same kind") << "B77Q1" << false;
}

void tst_PortLoss::adapterComesBack()
{
    QFETCH(QString, returningSerial);
    QFETCH(bool, reopened);
    MainFixture f;
    QList<PortWatcher::Identity> system { adapter(QStringLiteral("ttyUSB0"), QStringLiteral("A10K3")) };
    // The lambda captures the list by reference, so changing the list later changes what the
    // watcher sees on its next poll.
    f.listPorts = [&system] { return system; };
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("ttyUSB0");
        // The baud rate differs from any default so the test can see that a reopened port keeps
        // the settings of the lost one.
        s.baudRate = 57600;
        return true;
    };
    f.start();
    const StatusLamp &portLamp = lamp(f, "portLamp");
    const QLabel &firmwareLabel = f.part<QLabel>(QStringLiteral("firmwareLabel"));
    const QAction &read = f.action(QStringLiteral("readAction"));
    PortWatcher &watcher = f.part<PortWatcher>();

    // The adapter leaves the system list before the port vanishes, as when a USB adapter is
    // pulled.
    system.clear();
    f.port().vanish();
    idle();
    QVERIFY(!portLamp.isLit());
    QVERIFY(!read.isEnabled());
    // The firmware label still names the lost port while the watcher looks for it.
    QVERIFY(firmwareLabel.text().contains(QStringLiteral("ttyUSB0")));
    QVERIFY(watcher.isLooking());
    // Nothing can be sent meanwhile, and asking costs no waiting.
    f.port().written.clear();
    const qint64 before = f.pump.now();
    // With the port gone, a transaction returns empty at once: the pump's clock does not move and
    // nothing is written.
    QVERIFY(f.link.Transact(Commands::setMode(WorkMode::Main)).isEmpty());
    QCOMPARE(f.pump.now(), before);
    QVERIFY(f.port().written.isEmpty());

    watcher.poll();
    // A poll with no adapter listed leaves the port closed.
    QVERIFY(!f.port().isOpen());

    system << adapter(QStringLiteral("ttyUSB1"), returningSerial);
    watcher.poll();
    // Only the adapter with the lost one's serial number is reopened, under its new name; another
    // adapter of the same kind is not, and the watcher keeps looking.
    QCOMPARE(f.port().isOpen(), reopened);
    QCOMPARE(watcher.isLooking(), !reopened);
    if (!reopened)
        return;
    QCOMPARE(f.port().settings().name, QStringLiteral("ttyUSB1"));
    QCOMPARE(f.port().settings().baudRate, 57600);
    QVERIFY(firmwareLabel.text().contains(QStringLiteral("ttyUSB1")));
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Терминал снова на связи: ttyUSB1"));
    idle();
    QVERIFY(portLamp.isLit());
    QVERIFY(read.isEnabled());
    // The fixture's terminal answers again on the reopened port.
    QCOMPARE(f.link.Transact(Commands::setMode(WorkMode::Main)), QByteArray("\x01"));
}

void tst_PortLoss::portWithoutAdapterComesBackUnderItsName_data()
{
    QTest::addColumn<QString>("listed"); // a port the system lists again, without identifiers
    QTest::addColumn<QString>("device"); // a device path that is there again
    QTest::addColumn<bool>("reopened");
    // A port can come back either listed by the system without identifiers or as a device path
    // present again; the last two rows bring a different name, which must not be opened.
    QTest::newRow("pty back under its name") << QString() << "/dev/pts/4" << true;
    QTest::newRow("built-in port listed again") << "/dev/pts/4" << QString() << true;
    QTest::newRow("another pty appears") << QString() << "/dev/pts/6" << false;
    QTest::newRow("another port listed") << "ttyS1" << QString() << false;
}

void tst_PortLoss::portWithoutAdapterComesBackUnderItsName()
{
    // A pseudo-terminal has no adapter to recognise: only its own name can
    // come back, and no other port is opened in its place.
    QFETCH(QString, listed);
    QFETCH(QString, device);
    QFETCH(bool, reopened);
    MainFixture f;
    QList<PortWatcher::Identity> system;
    f.listPorts = [&system] { return system; };
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("/dev/pts/4");
        return true;
    };
    f.start();
    f.port().vanish();
    PortWatcher &watcher = f.part<PortWatcher>();
    QVERIFY(watcher.isLooking());
    watcher.poll();
    // Nothing listed and no device yet, so the port stays closed.
    QVERIFY(!f.port().isOpen());

    if (!listed.isEmpty()) {
        PortWatcher::Identity id;
        id.name = listed;
        system << id;
    }
    if (!device.isEmpty())
        f.devices << device;
    watcher.poll();
    // The port reopens only when its own name comes back, by either route.
    QCOMPARE(f.port().isOpen(), reopened);
    QCOMPARE(watcher.isLooking(), !reopened);
    if (reopened) {
        QCOMPARE(f.port().settings().name, QStringLiteral("/dev/pts/4"));
        QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Терминал снова на связи: /dev/pts/4"));
    }
}

void tst_PortLoss::operationCutByTheLossIsNotResumed()
{
    MainFixture f;
    QList<PortWatcher::Identity> system { adapter(QStringLiteral("ttyUSB0"), QStringLiteral("A10K3")) };
    f.listPorts = [&system] { return system; };
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("ttyUSB0");
        return true;
    };
    MainWindow &w = f.start();
    w.updateActions();
    ScriptedPort &port = f.port();
    // The cable is pulled while the reading waits for its first reply.
    const auto contact = port.device;
    port.device = [&](const QByteArray &frame) {
        // Byte 4 of a frame is the command code, as in the other handlers here; any command below
        // cmdReadFirmware makes the port vanish 1 ms later on the pump's clock.
        if (static_cast<quint8>(frame[4]) < Commands::cmdReadFirmware)
            f.pump.schedule(1, [&] {
                system.clear();
                port.vanish();
            });
        else
            contact(frame);
    };
    QSignalSpy finished(&f.part<ConfigActions>(), &ConfigActions::finished);
    f.action(QStringLiteral("readAction")).trigger();
    QTRY_COMPARE(finished.size(), 1);
    // The second argument of finished carries the ConfigResult of the reading.
    const auto result = finished.first().at(1).value<ConfigResult>();
    QCOMPARE(result.outcome, ConfigResult::Unanswered);
    QVERIFY(f.part<MainStatusBar>().outcome().startsWith(QStringLiteral("Терминал не ответил")));

    // Same serial number under a new name: the watcher's next poll reopens the port.
    system << adapter(QStringLiteral("ttyUSB1"), QStringLiteral("A10K3"));
    // Cleared before the poll so any frame sent after reopening shows.
    port.written.clear();
    f.part<PortWatcher>().poll();
    QVERIFY(port.isOpen());
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Терминал снова на связи: ttyUSB1"));
    idle(100);
    // Both real timers and the pump's scheduled work are let run, so any resumed step would have
    // had time to send.
    f.pump.advance(5000);
    // Nothing goes out by itself: the reading stays ended until the user asks.
    QVERIFY2(port.written.isEmpty(), port.written.value(0).toHex(' ').constData());
    QCOMPARE(finished.size(), 1);
}

void tst_PortLoss::terminalFoundOnANewPortByImei_data()
{
    QTest::addColumn<QString>("answering"); // the IMEI that answers on the new port
    QTest::addColumn<bool>("reopened");
    // Rows: the IMEI stored before the loss, a different one, and an empty answer standing for a
    // port with no terminal.
    QTest::newRow("same terminal") << "861230045678903" << true;
    QTest::newRow("another terminal") << "861230045670000" << false;
    QTest::newRow("no terminal") << QString() << false;
}

void tst_PortLoss::terminalFoundOnANewPortByImei()
{
    // A pseudo-terminal or a port without identifiers goes; the terminal
    // read before turns up on a port that appeared since.
    QFETCH(QString, answering);
    QFETCH(bool, reopened);
    MainFixture f;
    // ttyUSB5 is listed already at the loss, and the chosen port is a pseudo-terminal the watcher
    // cannot recognise by adapter.
    QList<PortWatcher::Identity> system { adapter(QStringLiteral("ttyUSB5"), QStringLiteral("OTHER")) };
    f.listPorts = [&system] { return system; };
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("/dev/pts/4");
        return true;
    };
    f.start();
    // The IMEI in the grid is what the watcher compares answers with.
    f.part<ConfigGrid>().setValue(ConfigTable::cell(ParamId::Imei), QStringLiteral("861230045678903"));
    QStringList asked;
    PortWatcher &watcher = f.part<PortWatcher>();
    // The watcher asks each candidate port for its IMEI through this hook; the test records which
    // ports were asked.
    watcher.imeiAt = [&](const QString &name) {
        asked << name;
        return answering;
    };
    f.port().vanish();
    watcher.poll();
    // The ports that were there at the loss are not asked.
    QVERIFY(asked.isEmpty());
    system << adapter(QStringLiteral("ttyACM0"), QStringLiteral("NEW1"));
    watcher.poll();
    watcher.poll();
    // Two polls, yet ttyACM0 is asked once, and ttyUSB5, present at the loss, is never asked.
    QCOMPARE(asked, QStringList { "ttyACM0" });
    // The port reopens on ttyACM0 only if the IMEI it answers matches the stored one.
    QCOMPARE(f.port().isOpen(), reopened);
    if (reopened) {
        QCOMPARE(f.port().settings().name, QStringLiteral("ttyACM0"));
        QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Терминал снова на связи: ttyACM0"));
    }
}

void tst_PortLoss::searchOfferedAfterSilence_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("terminal answers") << true;
    QTest::newRow("silent port") << false;
}

void tst_PortLoss::searchOfferedAfterSilence()
{
    QFETCH(bool, answers);
    MainFixture f;
    // answerModes decides whether the fixture's terminal answers the mode commands of the first
    // contact.
    f.answerModes = answers;
    f.dialogAnswer = [](Port::Settings &, int) { return true; };
    MainWindow &w = f.start();
    // The window is shown because isVisible is false for every child of a hidden window.
    w.show();
    const auto &find = f.part<QToolButton>(QStringLiteral("findButton"));
    // The search button appears only after a silent contact, and it triggers findAction.
    QCOMPARE(find.isVisible(), !answers);
    QCOMPARE(find.defaultAction(), &f.action(QStringLiteral("findAction")));
}

void tst_PortLoss::autoPortOffersTheStoredOne()
{
    // "auto" names no port to open: the dialog starts from the stored one
    // and searches; nothing is opened before "OK".
    MainFixture f;
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("ttyUSB3"));
    f.portOverride = QStringLiteral("auto:/dev/pts/3,/dev/pts/4");
    f.dialogAnswer = [](Port::Settings &, int) { return true; };
    f.start(false);
    // The first dialog starts from the stored port rather than the names after "auto:".
    QCOMPARE(f.dialogShown.value(0).name, QStringLiteral("ttyUSB3"));
    QCOMPARE(f.port().settings().name, QStringLiteral("ttyUSB3"));
}

void tst_PortLoss::anotherPortAfterALoss()
{
    MainFixture f;
    // No ports listed at all, so the watcher never finds a way back and the user must choose.
    f.listPorts = [] { return QList<PortWatcher::Identity> {}; };
    f.dialogAnswer = [](Port::Settings &s, int showing) {
        s.name = showing == 1 ? QStringLiteral("/dev/pts/2") : QStringLiteral("/dev/pts/5");
        return true;
    };
    MainWindow &w = f.start();
    ScriptedPort *lostPort = &f.port();
    lostPort->vanish();
    idle();
    const QAction &choose = f.action(QStringLiteral("portAction"));
    // Choosing a port stays possible after a loss.
    QVERIFY(choose.isEnabled());

    w.choosePort();
    QCOMPARE(f.dialogShown.size(), 2);
    // The dialog offers the port that was lost; the chosen one takes its place.
    QCOMPARE(f.dialogShown[1].name, QStringLiteral("/dev/pts/2"));
    // Choosing replaces the port object, so handlers set on the lost one no longer apply.
    QVERIFY(&f.port() != lostPort);
    QVERIFY(f.port().isOpen());
    QCOMPARE(w.port()->settings().name, QStringLiteral("/dev/pts/5"));
    // The chosen port is stored as the one to open next time.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("/dev/pts/5"));
    idle();
    QVERIFY(lamp(f, "portLamp").isLit());
    // Not "снова открыт": this port was never open before; the loss note goes.
    QVERIFY2(f.part<QLabel>(QStringLiteral("firmwareLabel")).text().isEmpty(),
        qPrintable(f.part<QLabel>(QStringLiteral("firmwareLabel")).text()));
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Терминал на связи, порт /dev/pts/5"));
    w.updateActions();
    QVERIFY(f.action(QStringLiteral("readAction")).isEnabled());
    // The terminal on the new port hears the mode of the page shown.
    QTRY_VERIFY_WITH_TIMEOUT(!f.modeCommands().isEmpty(), 2000);
    // Exactly one mode command reaches the new terminal, and it is the main mode.
    QCOMPARE(f.modeCommands(), QList<WorkMode> { WorkMode::Main });
    QCOMPARE(f.link.Transact(Commands::setMode(WorkMode::Main)), QByteArray("\x01"));
}

void tst_PortLoss::failedChoiceKeepsTheOldPort()
{
    MainFixture f;
    f.dialogAnswer = [&f](Port::Settings &s, int showing) {
        if (showing == 1) {
            s.name = QStringLiteral("ttyUSB0");
            return true;
        }
        if (showing == 2) {
            s.name = QStringLiteral("ttyUSB9");
            // The second showing picks a port whose opening then fails, with the error text the
            // fixture reports.
            f.failOpen = true; // taken by another program
            f.openError = QStringLiteral("Permission error while locking the device");
            return true;
        }
        // The third showing cancels and lets opening work again.
        f.failOpen = false;
        return false; // Cancel, having read why
    };
    MainWindow &w = f.start();
    w.choosePort();
    QCOMPARE(f.dialogShown.size(), 3);
    QVERIFY2(f.dialogProblems[2].contains(QStringLiteral("ttyUSB9")), qPrintable(f.dialogProblems[2]));
    // The problem shown in the third dialog names the port and says it is busy.
    QVERIFY2(f.dialogProblems[2].contains(QStringLiteral("занят")), qPrintable(f.dialogProblems[2]));
    QVERIFY(f.port().isOpen());
    QCOMPARE(w.port()->settings().name, QStringLiteral("ttyUSB0"));
    // The failed choice leaves the old port open and the stored setting unchanged.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("ttyUSB0"));
}

void tst_PortLoss::noChoiceWhileTheBootloaderHasThePort()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.updateActions();
    QVERIFY(f.action(QStringLiteral("portAction")).isEnabled());
    // While the bootloader has the port the choice is disabled, and choosePort shows no dialog.
    f.link.BootloaderMode = true;
    w.updateActions();
    QVERIFY(!f.action(QStringLiteral("portAction")).isEnabled());
    w.choosePort();
    QCOMPARE(f.dialogShown.size(), 1); // start-up's only
}

void tst_PortLoss::newPortIsContactedAndValuesUnread_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("said");
    QTest::newRow("terminal answers") << true << "Терминал на связи, порт ttyUSB1";
    QTest::newRow("silent port") << false << "Терминал не ответил на порту ttyUSB1";
}

void tst_PortLoss::newPortIsContactedAndValuesUnread()
{
    QFETCH(bool, answers);
    QFETCH(QString, said);
    MainFixture f;
    MainWindow &w = startOnFirstOfTwoPorts(f);
    // A reading of the terminal on the first port.
    f.port().device = [&f](const QByteArray &frame) {
        if (frame.size() >= 6)
            f.port().reply(terminalFrame(static_cast<quint8>(frame[4]), QByteArray(1, '\0')));
    };
    f.action(QStringLiteral("readAction")).trigger();
    const CellRef speed { QStringLiteral("speed"), 0 };
    // After the reading the speed cell holds a value read from the terminal.
    QCOMPARE(f.part<ConfigGrid>().mark(speed), GridCell::Mark::Plain);

    f.answerModes = answers;
    w.choosePort();
    QCOMPARE(w.port()->settings().name, QStringLiteral("ttyUSB1"));
    // The first contact of start-up, at once: the main mode, and a word on it.
    QVERIFY(!f.modeCommands().isEmpty());
    QCOMPARE(f.modeCommands().first(), WorkMode::Main);
    QCOMPARE(f.part<MainStatusBar>().outcome(), said);
    // What the page shows came from the other terminal.
    QCOMPARE(f.part<ConfigGrid>().mark(speed), GridCell::Mark::Unread);
}

// What the first terminal held says nothing of the second: a value typed
// as the first one had it is still a change, and a writing sends it.
void tst_PortLoss::oldTerminalsValuesAreSentToTheNewOne()
{
    MainFixture f;
    MainWindow &w = startOnFirstOfTwoPorts(f);
    const auto answer = [&f](const QByteArray &frame) {
        if (frame.size() < 6)
            return;
        const auto code = static_cast<quint8>(frame[4]);
        // Command 25 answers 6E 00, read little-endian as 0x006E = 110; other commands get an
        // empty payload.
        f.port().reply(terminalFrame(code, code == 25 ? QByteArray::fromHex("6E00") : QByteArray())); // Speed 110
    };
    f.port().device = answer;
    f.action(QStringLiteral("readAction")).trigger();
    f.answerModes = true;
    w.choosePort();
    // The handler is set again because choosing made a new port object.
    f.port().device = answer;
    QStringList errors;
    f.part<ConfigActions>().showError = [&errors](const QString &text) { errors << text; };
    // Typing 110, the value the first terminal held, still marks the cell as changed, since
    // nothing was read from the new terminal.
    f.type({ QStringLiteral("speed"), 0 }, qint64(110));
    QCOMPARE(f.part<ConfigGrid>().mark({ QStringLiteral("speed"), 0 }), GridCell::Mark::Changed);
    f.port().written.clear();
    f.action(QStringLiteral("writeAction")).trigger();
    QStringList sent;
    // Each frame loses its first 4 bytes and its last one, leaving the command code and payload
    // for comparison.
    for (const QByteArray &frame : f.port().written)
        sent << QString::fromLatin1(frame.mid(4, frame.size() - 5).toHex(' '));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    // A frame carrying 6e 00 must be among those written.
    QVERIFY2(sent.contains(QStringLiteral("98 02 6e 00")), qPrintable(sent.join(QStringLiteral(" | "))));
}

void tst_PortLoss::cancelledContactClosesThePort()
{
    MainFixture f;
    // A silent terminal keeps the connecting dialog open until the user acts.
    f.answerModes = false;
    MainWindow &w = f.start(false);
    // The user presses "Отмена" while the terminal keeps silent.
    f.port().device = [&w](const QByteArray &) {
        // Each frame written finds the connecting dialog, if it exists, and clicks its button as
        // the user's cancel.
        if (auto *connecting = w.findChild<QProgressDialog *>(QStringLiteral("connectingDialog")))
            QTest::mouseClick(connecting->findChild<QPushButton *>(), Qt::LeftButton);
    };
    w.connectToTerminal();
    QVERIFY(!f.port().isOpen());
    // Only the first frame goes out before the cancel closes the port.
    QCOMPARE(f.port().written.size(), 1);
    idle();
    QVERIFY(!lamp(f, "portLamp").isLit());
    w.updateActions();
    // With the port closed, reading, writing and the firmware action are all disabled.
    for (const char *name : { "readAction", "writeAction", "firmwareAction" })
        QVERIFY2(!f.action(QString::fromLatin1(name)).isEnabled(), name);
    // The port button stays available so another port can be chosen.
    QVERIFY(f.part<QToolButton>(QStringLiteral("portButton")).isVisibleTo(&w));
    QCOMPARE(
        f.part<MainStatusBar>().outcome(), QStringLiteral("Подключение отменено: порт %1 закрыт").arg(w.port()->settings().name));
}

QTEST_MAIN(tst_PortLoss)
#include "tst_portloss.moc"
