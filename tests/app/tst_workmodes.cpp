// The pages choose the terminal's work mode: the mode command 100 ms after a
// change, the port handed to the terminal views, the actions' enabling, the
// restart timer and shutdown.
#include "MainFixture.h"

#include "app/TerminalView.h"
#include "link/Commands.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
// Ceiling for the QTRY waits below, not a delay: each wait returns as soon as its condition holds,
// so the margin only matters on a slow machine.
constexpr int ModeSettledMs = 1000;

// A terminal frame with a fixed code and two-byte body, used only as an ordinary reply; the link
// counts it in PendingReplies when no view holds the port, and a view swallows it when one does.
QByteArray replyFrame()
{
    return terminalFrame(0x05, QByteArrayLiteral("\x01\x02"));
}

// Found by the same object name that pageChoosesModeAndConsumer compares against the port's sink.
TerminalView *modemView(const MainFixture &f)
{
    return &f.part<TerminalView>(QStringLiteral("modemView"));
}

TerminalView *navigationView(const MainFixture &f)
{
    return &f.part<TerminalView>(QStringLiteral("navigationView"));
}
} // namespace

class tst_WorkModes : public QObject
{
    Q_OBJECT
private slots:
    void pageChoosesModeAndConsumer_data();
    void pageChoosesModeAndConsumer();
    void leavingAViewGivesThePortBackAtOnce();
    void twoChangesWithin100msSendOneCommand();
    void passThroughBytesReachOnlyTheView_data();
    void passThroughBytesReachOnlyTheView();
    void typedKeysGoToThePortOnlyWhileAttached();
    void modemPortThatDoesNotReopen();
    void actionsFollowModeAndPort_data();
    void actionsFollowModeAndPort();
    void restartTimer_data();
    void restartTimer();
    void restartTimerWaitsForAClosedPort();
    void closeStopsSendingBeforeThePortCloses();
};

// Each row maps a page index to the mode it selects, the hex text of the last frame written and
// the sink's object name; pages 3 and 4 both select Test and expect an empty name, because no view
// takes the port.
void tst_WorkModes::pageChoosesModeAndConsumer_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<WorkMode>("mode");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("consumer");
    QTest::newRow("modem") << 1 << WorkMode::Modem << QByteArray("0d 0a 2a 3e 7f 01 02 7c") << "modemView";
    QTest::newRow("navigation") << 2 << WorkMode::Navigation << QByteArray("0d 0a 2a 3e 7f 01 03 7d") << "navigationView";
    QTest::newRow("testing") << 3 << WorkMode::Test << QByteArray("0d 0a 2a 3e 7f 01 04 7a") << "";
    QTest::newRow("sensors") << 4 << WorkMode::Test << QByteArray("0d 0a 2a 3e 7f 01 04 7a") << "";
}

void tst_WorkModes::pageChoosesModeAndConsumer()
{
    QFETCH(int, page);
    QFETCH(WorkMode, mode);
    QFETCH(QByteArray, frame);
    QFETCH(QString, consumer);
    MainFixture f;
    f.start();
    const QTimer &modeTimer = f.part<QTimer>(QStringLiteral("modeTimer"));
    // WorkMode changes inside this call and modeTimer starts, but only the startup Main command
    // has gone out; the second command appears only after the timer fires.
    f.pages().setCurrentIndex(page);
    // The mode follows the page at once; the terminal hears of it later.
    QCOMPARE(f.link.WorkMode, mode);
    QVERIFY(modeTimer.isActive());
    QCOMPARE(f.modeCommands(), QList<WorkMode> { WorkMode::Main });
    QTRY_COMPARE_WITH_TIMEOUT(f.modeCommands().size(), 2, ModeSettledMs);
    // Compared as spaced hex text, so that a mismatch prints readable bytes.
    QCOMPARE(f.port().written.last().toHex(' '), frame);
    QVERIFY(!modeTimer.isActive());
    QVERIFY(f.port().isOpen());
    // A null sink gives an empty name, which is what the rows for pages 3 and 4 expect.
    auto *sink = dynamic_cast<QObject *>(f.port().sink());
    QCOMPARE(sink ? sink->objectName() : QString(), consumer);
}

void tst_WorkModes::leavingAViewGivesThePortBackAtOnce()
{
    MainFixture f;
    f.start();
    f.pages().setCurrentIndex(2);
    QTRY_VERIFY_WITH_TIMEOUT(f.port().sink() == navigationView(f), ModeSettledMs);
    // Detaching happens in the page change itself, before the mode timer runs, so a reply injected
    // straight away reaches the link and raises PendingReplies by one; the Main command follows
    // later.
    f.pages().setCurrentIndex(0);
    QVERIFY(f.port().sink() == nullptr);
    const int before = f.link.PendingReplies;
    f.port().inject(replyFrame());
    QCOMPARE(f.link.PendingReplies, before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        f.modeCommands(), (QList<WorkMode> { WorkMode::Main, WorkMode::Navigation, WorkMode::Main }), ModeSettledMs);
}

void tst_WorkModes::twoChangesWithin100msSendOneCommand()
{
    MainFixture f;
    f.start();
    QElapsedTimer clock;
    clock.start();
    // Two changes before the timer fires restart it once, so one command is sent, carrying the
    // latest mode (Test, not Modem).
    f.pages().setCurrentIndex(1);
    f.pages().setCurrentIndex(3);
    QTRY_COMPARE_WITH_TIMEOUT(f.modeCommands().size(), 2, ModeSettledMs);
    // A few milliseconds of slack below the delay allows for coarse timers.
    QVERIFY2(clock.elapsed() >= 95, qPrintable(QString::number(clock.elapsed())));
    // The extra wait shows that no late second command follows; page 3 has no view, so the sink
    // stays null.
    QTest::qWait(250);
    QCOMPARE(f.modeCommands(), (QList<WorkMode> { WorkMode::Main, WorkMode::Test }));
    QVERIFY(f.port().sink() == nullptr);
}

void tst_WorkModes::passThroughBytesReachOnlyTheView_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("modem") << 1;
    QTest::newRow("navigation") << 2;
}

void tst_WorkModes::passThroughBytesReachOnlyTheView()
{
    QFETCH(int, page);
    MainFixture f;
    f.start();
    f.pages().setCurrentIndex(page);
    TerminalView *view = page == 1 ? modemView(f) : navigationView(f);
    TerminalView *other = page == 1 ? navigationView(f) : modemView(f);
    QTRY_VERIFY_WITH_TIMEOUT(f.port().sink() == view, ModeSettledMs);
    const int pending = f.link.PendingReplies;
    // Text and a reply frame arrive in one chunk; while a view is attached, all of it goes to the
    // view, and the unchanged PendingReplies shows that the frame never reached the link.
    f.port().inject(QByteArrayLiteral("+CSQ: 21,0\r\n") + replyFrame());
    QCOMPARE(f.link.PendingReplies, pending);
    QVERIFY(view->lines().join(QLatin1Char('\n')).contains(QStringLiteral("+CSQ: 21,0")));
    QVERIFY(!other->lines().join(QString()).contains(QStringLiteral("CSQ")));
}

void tst_WorkModes::typedKeysGoToThePortOnlyWhileAttached()
{
    MainFixture f;
    f.start();
    f.pages().setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(f.port().sink() == modemView(f), ModeSettledMs);
    // Dropping the mode command frame leaves only the typed bytes; Return adds a single "\r".
    f.port().written.clear();
    QTest::keyClicks(modemView(f), QStringLiteral("AT"));
    QTest::keyClick(modemView(f), Qt::Key_Return);
    QCOMPARE(f.port().written.join(), QByteArray("AT\r"));

    // Back on page 0 both views are detached, so keys typed into either one write nothing.
    f.pages().setCurrentIndex(0);
    f.port().written.clear();
    QTest::keyClicks(modemView(f), QStringLiteral("AT"));
    QTest::keyClicks(navigationView(f), QStringLiteral("AT"));
    QVERIFY(f.port().written.isEmpty());
}

void tst_WorkModes::modemPortThatDoesNotReopen()
{
    MainFixture f;
    MainWindow &w = f.start();
    f.pages().setCurrentIndex(1);
    // Set after the page change but before the timer fires, so the port fails to open when the
    // mode change goes through; one error is shown, and the sink stays on the modem view although
    // the port is closed.
    f.port().failOpen = true;
    QTRY_COMPARE_WITH_TIMEOUT(f.errorsShown.size(), 1, ModeSettledMs);
    QVERIFY(!f.port().isOpen());
    QVERIFY(f.port().sink() == modemView(f));
    // Still connected: a later reopening makes the program work again.
    QVERIFY(f.link.PortConnected);
    f.pages().setCurrentIndex(0);
    // Called directly so that the actions reflect the closed port without waiting for the idle
    // refresh.
    w.updateActions();
    QVERIFY(!f.action(QStringLiteral("readAction")).isEnabled());
    QVERIFY(!f.action(QStringLiteral("writeAction")).isEnabled());
    QVERIFY(!f.action(QStringLiteral("firmwareAction")).isEnabled());

    // The reopen succeeds and shows no second error, so the count stays at one.
    f.port().failOpen = false;
    f.pages().setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(f.port().isOpen(), ModeSettledMs);
    QCOMPARE(f.errorsShown.size(), 1);
}

// By the rows: read and write are enabled only on page 0 with the port open and no bootloader, and
// firmware is enabled on page 0 with the port open, with or without the bootloader.
void tst_WorkModes::actionsFollowModeAndPort_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("bootloader");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("configEnabled");
    QTest::addColumn<bool>("flashEnabled");
    QTest::newRow("configuration page") << 0 << false << true << true << true;
    QTest::newRow("modem page") << 1 << false << true << false << false;
    QTest::newRow("navigation page") << 2 << false << true << false << false;
    QTest::newRow("testing page") << 3 << false << true << false << false;
    QTest::newRow("sensors page") << 4 << false << true << false << false;
    QTest::newRow("bootloader") << 0 << true << true << false << true;
    QTest::newRow("port closed") << 0 << false << false << false << false;
}

void tst_WorkModes::actionsFollowModeAndPort()
{
    QFETCH(int, page);
    QFETCH(bool, bootloader);
    QFETCH(bool, portOpen);
    QFETCH(bool, configEnabled);
    QFETCH(bool, flashEnabled);
    MainFixture f;
    f.start();
    f.pages().setCurrentIndex(page);
    // Both the flag and the closed port are set after the page change with no updateActions call,
    // so only the idle-time refresh can bring the actions up to date.
    f.link.BootloaderMode = bootloader;
    if (!portOpen)
        f.port().close();
    // Before the terminal has confirmed anything: the refresh when the event
    // loop goes idle decides.
    QEventLoop idle;
    QTimer::singleShot(20, &idle, &QEventLoop::quit);
    idle.exec();
    QCOMPARE(f.action(QStringLiteral("readAction")).isEnabled(), configEnabled);
    QCOMPARE(f.action(QStringLiteral("writeAction")).isEnabled(), configEnabled);
    QCOMPARE(f.action(QStringLiteral("firmwareAction")).isEnabled(), flashEnabled);
    // These five stay enabled in every row.
    for (const char *always : { "logAction", "messagesAction", "debugLogAction", "loadAction", "saveAction" })
        QVERIFY2(f.action(QString::fromLatin1(always)).isEnabled(), always);
}

// panel3 is the expected firmwareLabel text: it is preset to "old", so the bootloader row shows
// the label left untouched and an empty firmware reply blanks it; modes is the full command list
// after the wait.
void tst_WorkModes::restartTimer_data()
{
    QTest::addColumn<bool>("bootloader");
    QTest::addColumn<QByteArray>("firmware");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("panel3");
    QTest::addColumn<QList<WorkMode>>("modes");
    const WorkMode main = WorkMode::Main;
    const WorkMode test = WorkMode::Test;
    QTest::newRow("from the testing page") << false << QByteArray("NAV 2.31") << 3 << "NAV 2.31" << QList { main, test, main };
    // The page is already 0, so the restart changes nothing and no command follows the startup
    // Main.
    QTest::newRow("already on the configuration page") << false << QByteArray("NAV 2.31") << 0 << "NAV 2.31" << QList { main };
    QTest::newRow("no answer") << false << QByteArray() << 3 << "" << QList { main, test, main };
    // With the bootloader flag set, the page stays at 3 and no trailing Main is sent.
    QTest::newRow("bootloader window open") << true << QByteArray("NAV 2.31") << 3 << "old" << QList { main, test };
}

void tst_WorkModes::restartTimer()
{
    QFETCH(bool, bootloader);
    QFETCH(QByteArray, firmware);
    QFETCH(int, page);
    QFETCH(QString, panel3);
    QFETCH(QList<WorkMode>, modes);
    MainFixture f;
    f.firmware = firmware;
    MainWindow &w = f.start();
    QTimer &restartTimer = f.part<QTimer>(QStringLiteral("restartTimer"));
    QLabel &firmwareLabel = f.part<QLabel>(QStringLiteral("firmwareLabel"));
    firmwareLabel.setText(QStringLiteral("old"));
    f.pages().setCurrentIndex(page);
    // Waiting for modeTimer to go idle ensures the chosen page's command is sent before the
    // restart, so modes shows the commands in order.
    QTRY_VERIFY_WITH_TIMEOUT(!f.part<QTimer>(QStringLiteral("modeTimer")).isActive(), ModeSettledMs);
    f.link.BootloaderMode = bootloader;
    // Started by hand; afterTerminalRestart is expected to stop it and then refresh the label and
    // page.
    restartTimer.start();
    w.afterTerminalRestart();
    QVERIFY(!restartTimer.isActive());
    QCOMPARE(firmwareLabel.text(), panel3);
    QCOMPARE(f.pages().currentIndex(), bootloader ? page : 0);
    QTest::qWait(250);
    QCOMPARE(f.modeCommands(), modes);
}

void tst_WorkModes::restartTimerWaitsForAClosedPort()
{
    MainFixture f;
    MainWindow &w = f.start();
    QTimer &restartTimer = f.part<QTimer>(QStringLiteral("restartTimer"));
    f.pages().setCurrentIndex(3);
    QTRY_VERIFY_WITH_TIMEOUT(!f.part<QTimer>(QStringLiteral("modeTimer")).isActive(), ModeSettledMs);
    f.port().close();
    restartTimer.start();
    // With the port closed, the timer keeps running and the page is left alone, so the call can be
    // repeated; once the port is open, a second call completes.
    w.afterTerminalRestart();
    QVERIFY(restartTimer.isActive());
    QCOMPARE(f.pages().currentIndex(), 3);
    f.port().open();
    w.afterTerminalRestart();
    QVERIFY(!restartTimer.isActive());
    QCOMPARE(f.pages().currentIndex(), 0);
}

void tst_WorkModes::closeStopsSendingBeforeThePortCloses()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.show();
    ScriptedPort &port = f.port();
    // A receive event already queued when closing begins.
    bool openWhenDrained = false;
    bool connectedWhenDrained = true;
    // Queued before close, so it runs inside close's draining of pending events: the port is still
    // open there, but the link already reports itself disconnected.
    QMetaObject::invokeMethod(
        &w,
        [&] {
            openWhenDrained = port.isOpen();
            connectedWhenDrained = f.link.PortConnected;
            port.inject(replyFrame());
        },
        Qt::QueuedConnection);
    const int pending = f.link.PendingReplies;
    const qint64 paused = f.pump.pausedMs();
    port.written.clear();
    QVERIFY(w.close());
    QVERIFY(openWhenDrained);
    QVERIFY(!connectedWhenDrained);
    // The reply injected during the drain is still counted by the link.
    QCOMPARE(f.link.PendingReplies, pending + 1);
    // The pump was paused for at least 500 ms during close.
    QVERIFY(f.pump.pausedMs() - paused >= 500);
    QVERIFY(!port.isOpen());
    QVERIFY(!f.link.PortConnected);
    // After close, Transact returns empty and writes nothing to the port.
    QVERIFY(f.link.Transact(Commands::setMode(WorkMode::Main)).isEmpty());
    QVERIFY(port.written.isEmpty());
    // The main window's placement is written to the settings on close.
    QVERIFY(f.readSetting(QStringLiteral("MainForm"), QStringLiteral("NormalPos")) != QStringLiteral("<absent>"));
}

QTEST_MAIN(tst_WorkModes)
#include "tst_workmodes.moc"
