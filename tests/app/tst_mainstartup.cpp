// Start-up of the main window: the stored port settings, the port loop and
// the first frame on the line.
#include "FileSizeLimit.h"
#include "MainFixture.h"

#include "app/MainStatusBar.h"
#include "link/Commands.h"
#include "link/PortCatalog.h"
#include "sim/SimMessageHeader.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cerrno>

// Each slot builds a fresh MainFixture with its own settings file, so stored values do not leak
// between tests; firstRunWithoutSettingsFile copies one file on purpose.
class tst_MainStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstRunWithoutSettingsFile();
    void damagedSettingsFile_data();
    void damagedSettingsFile();
    void damagedSettingsFileThatCannotBeKept();
    void settingsThatCannotBeSavedAreReported();
    void storedBaudRate_data();
    void storedBaudRate();
    void chosenSpeedIsStoredOnlyFromTheTable_data();
    void chosenSpeedIsStoredOnlyFromTheTable();
    void cancelOpensWithThePrefilledSettings();
    void commandLinePortPrefillsTheDialog();
    void messageHeaderOfTheTerminal_data();
    void messageHeaderOfTheTerminal();
    void noShowsTheDialogAgainWithTheReason();
    void yesEndsWithoutSendingAnything();
    void firstFrameIsTheMainMode();
    void windowAsItStarts();
    void statusTipLeavesTheStatusPanels();
};

void tst_MainStartup::firstRunWithoutSettingsFile()
{
    MainFixture f;
    // dialogAnswer stands in for the user at the port dialog: it may edit the offered settings and
    // returns true for OK, false for Cancel.
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("COM3");
        s.baudRate = 115200;
        s.parity = QSerialPort::EvenParity;
        return true;
    };
    f.start();
    QCOMPARE(f.dialogShown.size(), 1);
    // With no settings file, the dialog offers the catalog's default port name at 9600.
    QCOMPARE(f.dialogShown[0].name, PortCatalog::defaultPortName());
    QCOMPARE(f.dialogShown[0].baudRate, 9600);
    QVERIFY(f.port().isOpen());
    QCOMPARE(f.port().settings().parity, QSerialPort::EvenParity);
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("COM3"));
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate")), QStringLiteral("115200"));
    // The port runs with even parity, yet the file gets no Parity entry (readSetting reports
    // "<absent>"); only the name and speed are stored.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Parity")), QStringLiteral("<absent>"));

    // The next start offers what the first one stored, and only that.
    MainFixture again;
    // Copying the file into the second fixture's path makes the second start read exactly what the
    // first one wrote.
    QVERIFY(QFile::copy(f.settingsFile(), again.settingsFile()));
    again.start();
    QCOMPARE(again.dialogShown[0].name, QStringLiteral("COM3"));
    QCOMPARE(again.dialogShown[0].baudRate, 115200);
    // Parity falls back to NoParity because nothing was stored for it.
    QCOMPARE(again.dialogShown[0].parity, QSerialPort::NoParity);
}

void tst_MainStartup::damagedSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <Setup>\n"
                            "    <Com Value=\"COM3\"/>\n    <BaudRate Value=\"115200\"/>\n  </Setup>\n</Config>\n";
    // good.left(good.indexOf("BaudRate") + 4) keeps the text up to "Baud", so the file ends in the
    // middle of a tag name.
    QTest::newRow("cut in a tag") << good.left(good.indexOf("BaudRate") + 4);
    QTest::newRow("cut before the root ends") << good.left(good.indexOf("</Config>"));
    // The length 18 is given explicitly because the bytes hold zeros, which would end a plain C
    // string early.
    QTest::newRow("not XML at all") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe", 18);
}

void tst_MainStartup::damagedSettingsFile()
{
    QFETCH(QByteArray, content);
    MainFixture f;
    {
        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Accepting the dialog unchanged opens the port with whatever defaults were offered.
    f.dialogAnswer = [](Port::Settings &, int) { return true; };
    f.start();

    // The program starts with defaults, says so once, and keeps the damaged file.
    QVERIFY(f.port().isOpen());
    QCOMPARE(f.dialogShown.size(), 1);
    QCOMPARE(f.dialogShown[0].baudRate, 9600);
    QCOMPARE(f.errorsShown.size(), 1);
    QVERIFY2(f.errorsShown[0].contains(QStringLiteral(".bak")), qPrintable(f.errorsShown[0]));
    QFile backup(f.settingsFile() + QStringLiteral(".bak"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    // The .bak copy holds the damaged bytes exactly, not a repaired version.
    QCOMPARE(backup.readAll(), content);
    // What this run stores is readable by the next one.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate")), QStringLiteral("9600"));
}

void tst_MainStartup::damagedSettingsFileThatCannotBeKept()
{
    MainFixture f;
    // The file is cut off inside an element name, so it cannot be parsed.
    const QByteArray damaged = "<?xml version=\"1.0\"?>\n<FORMS>\n<Setup>\n<Com value=\"COM3\"/>\n</Setup>\n<Par";
    {
        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // The copy cannot be made: its name is taken by a folder.
    QVERIFY(QDir().mkdir(f.settingsFile() + QStringLiteral(".bak")));
    f.dialogAnswer = [](Port::Settings &, int) { return true; };
    f.start();

    // The program runs on defaults and says so; the save at the end of the
    // start-up is refused with the file named, and nothing is written over it.
    QVERIFY(f.port().isOpen());
    // errorsShown keeps order: the damage message comes first, then the refused save, which names
    // the .bak path that a folder already occupies.
    QCOMPARE(f.errorsShown.size(), 2);
    QVERIFY2(f.errorsShown[0].contains(QStringLiteral("повреждён")), qPrintable(f.errorsShown[0]));
    QVERIFY2(f.errorsShown[1].startsWith(QStringLiteral("Не удалось сохранить файл настроек: ")), qPrintable(f.errorsShown[1]));
    QVERIFY2(f.errorsShown[1].contains(QDir::toNativeSeparators(f.settingsFile() + QStringLiteral(".bak"))),
        qPrintable(f.errorsShown[1]));
    QFile file(f.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The damaged file is left byte for byte as it was written above.
    QCOMPARE(file.readAll(), damaged);
}

void tst_MainStartup::settingsThatCannotBeSavedAreReported()
{
    MainFixture f;
    // Writing a setting before start creates the file, whose bytes are captured in before and
    // compared after each refused save.
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM7"));
    QFile file(f.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // check(messages) expects the error count to have reached messages, the last error to carry
    // the save-failure prefix, the native file path and the system text for EFBIG, and the file to
    // still hold before.
    auto check = [&](int messages) {
        QCOMPARE(f.errorsShown.size(), messages);
        const QString &last = f.errorsShown.last();
        QVERIFY2(last.startsWith(QStringLiteral("Не удалось сохранить файл настроек: ")), qPrintable(last));
        QVERIFY2(last.contains(QDir::toNativeSeparators(f.settingsFile())), qPrintable(last));
        QVERIFY2(last.contains(qt_error_string(EFBIG)), qPrintable(last));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
    };
    {
        // A full disk at start-up, which stores the port...
        FileSizeLimit full(16);
        // isActive is checked so the test fails when the size limit is not in force, instead of
        // passing on an ordinary save.
        QVERIFY(full.isActive());
        f.start();
    }
    check(1);
    {
        // ...and when the window closes, which stores its placement.
        FileSizeLimit full(16);
        // close still returns true: a refused save does not keep the window open.
        QVERIFY(f.main->close());
    }
    check(2);
}

void tst_MainStartup::storedBaudRate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    // Zero, a rate outside the table, text and an empty value all fall back to 9600; the table's
    // own values are kept as stored.
    QTest::newRow("zero means 9600") << "0" << 9600;
    QTest::newRow("not in the table") << "12345" << 9600;
    QTest::newRow("not a number") << "fast" << 9600;
    QTest::newRow("empty") << "" << 9600;
    QTest::newRow("in the table") << "57600" << 57600;
    // The rows named lowest and highest check that 110 and 256000 are accepted rather than
    // clamped.
    QTest::newRow("lowest") << "110" << 110;
    QTest::newRow("highest") << "256000" << 256000;
}

void tst_MainStartup::storedBaudRate()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    MainFixture f;
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM7"));
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate"), stored);
    f.start();
    // The stored port name reaches the dialog unchanged, whatever the speed row holds.
    QCOMPARE(f.dialogShown[0].name, QStringLiteral("COM7"));
    QCOMPARE(f.dialogShown[0].baudRate, expected);
    // The default dialogAnswer is used here; the port opens with the speed that was offered.
    QCOMPARE(f.port().settings().baudRate, expected);
    // Cancelled, so the port opened with what was offered, and it is stored.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate")), QString::number(expected));
}

void tst_MainStartup::chosenSpeedIsStoredOnlyFromTheTable_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("stored");
    // 38400 is stored as chosen; 12345 is not in the table, so the port still runs at 12345 but
    // the file keeps the earlier 19200.
    QTest::newRow("table speed") << 38400 << "38400";
    QTest::newRow("custom speed") << 12345 << "19200";
}

void tst_MainStartup::chosenSpeedIsStoredOnlyFromTheTable()
{
    QFETCH(int, chosen);
    QFETCH(QString, stored);
    MainFixture f;
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate"), QStringLiteral("19200"));
    f.dialogAnswer = [chosen](Port::Settings &s, int) {
        s.baudRate = chosen;
        return true;
    };
    f.start();
    QCOMPARE(f.port().settings().baudRate, chosen);
    QVERIFY(f.port().isOpen());
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate")), stored);
}

void tst_MainStartup::cancelOpensWithThePrefilledSettings()
{
    MainFixture f;
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("ttyUSB3"));
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate"), QStringLiteral("115200"));
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("COM9"); // typed, then cancelled
        return false;
    };
    f.start();
    // Cancel leads to exactly one port being created, and it is opened with the values read from
    // the file.
    QCOMPARE(f.ports.size(), 1);
    QCOMPARE(f.port().settings().name, QStringLiteral("ttyUSB3"));
    QVERIFY(f.port().isOpen());
    // The typed COM9 is discarded and the stored values stay as they were.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("ttyUSB3"));
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("BaudRate")), QStringLiteral("115200"));
}

void tst_MainStartup::commandLinePortPrefillsTheDialog()
{
    MainFixture f;
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM5"));
    // portOverride plays the part of a port given on the command line: it replaces the stored COM5
    // in the dialog and is then stored itself.
    f.portOverride = QStringLiteral("sim");
    f.dialogAnswer = [](Port::Settings &, int) { return true; };
    f.start();
    QCOMPARE(f.dialogShown[0].name, QStringLiteral("sim"));
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("sim"));
}

void tst_MainStartup::messageHeaderOfTheTerminal_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("ownHeader"); // a header file of the firmware team in the messages folder
    QTest::addColumn<int>("messages");
    // Expected counts: the simulator's built-in header when no file exists, 2 from the two lines
    // written below, and 0 for a real port without a file.
    QTest::newRow("simulated terminal, no header file: the one it comes with") << "sim" << false << SimMessageHeader().count();
    QTest::newRow("simulated terminal, header file: the file") << "sim" << true << 2;
    QTest::newRow("real terminal, no header file: none") << "/dev/ttyUSB0" << false << 0;
}

void tst_MainStartup::messageHeaderOfTheTerminal()
{
    QFETCH(QString, port);
    QFETCH(bool, ownHeader);
    QFETCH(int, messages);
    MainFixture f;
    // MessagesPath points at the fixture's folder, with a trailing slash, where messages.h is
    // written.
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("MessagesPath"), f.dir.path() + QLatin1Char('/'));
    if (ownHeader) {
        QFile header(f.dir.filePath(QStringLiteral("messages.h")));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write("MSG_A, // first\nMSG_B, // second\n");
    }
    f.portOverride = port;
    f.dialogAnswer = [](Port::Settings &, int) { return true; };
    MainWindow &w = f.start();
    QCOMPARE(w.messages().MessageCount, messages);
}

void tst_MainStartup::noShowsTheDialogAgainWithTheReason()
{
    MainFixture f;
    // failOpen makes opening the port fail; quitAnswers holds the answers to the question asked
    // after each failure, false meaning try again.
    f.failOpen = true;
    f.quitAnswers = { false, false };
    // The int argument counts the dialog's showings from 1, so opening fails after the first and
    // second showings and succeeds after the third.
    f.dialogAnswer = [&f](Port::Settings &, int showing) {
        f.failOpen = showing < 3; // the third try finds the port free
        return true;
    };
    f.start();
    QCOMPARE(f.dialogShown.size(), 3);
    QCOMPARE(f.quitAsked, 2);
    // The first showing has no problem text; the second carries the reason, which names the port
    // that failed.
    QVERIFY(f.dialogProblems[0].isEmpty());
    QVERIFY(!f.dialogProblems[1].isEmpty());
    QVERIFY(f.dialogProblems[1].contains(f.dialogShown[0].name));
    QVERIFY(!f.main->terminateRequested());
    QVERIFY(f.link.PortConnected);
    // Once connected, the start-up sends only the Main mode command.
    QCOMPARE(f.modeCommands(), QList<WorkMode> { WorkMode::Main });
}

void tst_MainStartup::yesEndsWithoutSendingAnything()
{
    MainFixture f;
    f.writeSetting(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM4"));
    f.failOpen = true;
    // Every opening fails and the first question is answered yes, so the loop ends there.
    f.quitAnswers = { true };
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("COM8");
        return true;
    };
    f.start();
    QVERIFY(f.main->terminateRequested());
    // Only one showing: the yes answer stops the loop before the dialog returns.
    QCOMPARE(f.dialogShown.size(), 1);
    QVERIFY(!f.link.PortConnected);
    // Ports replaced during the loop are gone; the one kept saw nothing, and
    // PortConnected (false above) gates every frame.
    QVERIFY(f.port().written.isEmpty());
    // A failed opening stores nothing.
    QCOMPARE(f.readSetting(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("COM4"));
}

void tst_MainStartup::firstFrameIsTheMainMode()
{
    MainFixture f;
    f.start();
    QVERIFY(!f.port().written.isEmpty());
    // The first frame must equal programFrame of these three bytes, and the hex line below fixes
    // the exact bytes on the wire, so the check does not depend on programFrame alone.
    QCOMPARE(f.port().written.first(), programFrame(QByteArrayLiteral("\x7F\x01\x01")));
    QCOMPARE(f.port().written.first().toHex(' '), QByteArray("0d 0a 2a 3e 7f 01 01 7f"));
    // Exactly one frame is sent at start-up, the mode stays Main and no NAK has been counted.
    QCOMPARE(f.port().written.size(), 1);
    QCOMPARE(f.link.WorkMode, WorkMode::Main);
    QCOMPARE(f.link.NakCount, 0);
}

void tst_MainStartup::windowAsItStarts()
{
    MainFixture f;
    MainWindow &w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Тавирон Конфигуратор(1.2.2.0)"));
    QCOMPARE(w.size(), QSize(913, 986));
    QCOMPARE(f.pages().count(), 5);
    const QStringList captions { QStringLiteral("Конфигуратор"), QStringLiteral("Модем"),
        QStringLiteral("Навигационный приемник"), QStringLiteral("Тестирование"), QStringLiteral("Датчики") };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.pages().tabText(i), captions[i]);
    QCOMPARE(f.pages().currentIndex(), 0);
    QCOMPARE(f.part<QLabel>(QStringLiteral("transferErrorsLabel")).text(), QStringLiteral("Ошибок передачи 0  CRC 0"));
    const QTimer &restartTimer = f.part<QTimer>(QStringLiteral("restartTimer"));
    const QTimer &modeTimer = f.part<QTimer>(QStringLiteral("modeTimer"));
    // Both timers exist but neither runs after start-up; their intervals are in milliseconds.
    QVERIFY(!restartTimer.isActive());
    QVERIFY(!modeTimer.isActive());
    QCOMPARE(restartTimer.interval(), 15000);
    QCOMPARE(modeTimer.interval(), 100);
}

void tst_MainStartup::statusTipLeavesTheStatusPanels()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Every panel shown: a firmware text, a run under way.
    f.part<MainStatusBar>().showFirmwareVersion(QStringLiteral("3.4.17"));
    f.part<MainStatusBar>().progressBar()->setValue(40);
    // What pointing at an action with a status tip does, as on the sensors page.
    QStatusTipEvent tip(QStringLiteral("Очистить таблицу"));
    QCoreApplication::sendEvent(&w, &tip);
    // The tip becomes the status bar's temporary message, while the loop below requires every
    // permanent panel to stay visible.
    QCOMPARE(f.part<QStatusBar>(QStringLiteral("statusBar")).currentMessage(), tip.tip());
    // The panel name is the failure message, so a failing run says which panel was hidden.
    for (const char *name : { "portLamp", "transmitLamp", "receiveLamp", "firmwareLabel", "transferErrorsLabel", "progressBar" })
        QVERIFY2(f.part<QWidget>(QString::fromLatin1(name)).isVisible(), name);
}

QTEST_MAIN(tst_MainStartup)
#include "tst_mainstartup.moc"
