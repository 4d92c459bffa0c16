#include "MainFixture.h"

#include "app/MainStatusBar.h"
#include "config/ConfigActions.h"
#include "config/ConfigBackups.h"
#include "config/ConfigGrid.h"
#include "config/GridCell.h"
#include "config/ProfileActions.h"
#include "config/TerminalParams.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

// The configuration page inside the main window: the stored configuration
// shown at start-up, the toolbar's reading and the parameter file.
class tst_MainConfig : public QObject
{
    Q_OBJECT

private slots:
    void startupShowsTheStoredConfiguration();
    void readShowsTheTerminal();
    void saveThenLoad();
    void readCutShortAsksBeforeWriting();
    void readCutByPortLoss();
};

void tst_MainConfig::startupShowsTheStoredConfiguration()
{
    MainFixture f;
    f.writeSetting("Params", "APN", QStringLiteral("Интернет"));
    f.writeSetting("Params", "Speed", "90");
    f.writeSetting("Params", "DSensor_DS2Name", QStringLiteral("Дверь"));
    MainWindow &w = f.start();
    QCOMPARE(w.params().parameterCount(), 40);
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.parentWidget(), f.pages().widget(0));
    QCOMPARE(grid.value({ "erAPN", 0 }), QVariant(QStringLiteral("Интернет")));
    QCOMPARE(grid.value({ "erSpeed", 0 }).toLongLong(), 90);
    QCOMPARE(grid.caption({ "erDigitalSensors", 1 }), QStringLiteral("Дверь"));
    QCOMPARE(grid.caption({ "erDigitalSensors", 0 }), QStringLiteral("Датчик 1"));
    QVERIFY(!w.params().apn.isSynced());
    QVERIFY(!f.part<ConfigActions>().stopButton()->isVisibleTo(&f.part<QStatusBar>(QStringLiteral("statusBar"))));
}

void tst_MainConfig::readShowsTheTerminal()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.updateActions();
    QAction &read = f.action(QStringLiteral("readAction"));
    QVERIFY(read.isEnabled());
    f.port().written.clear();
    // A terminal that answers every request with one zero byte, and its
    // firmware version.
    f.port().device = [&](const QByteArray &frame) {
        const auto code = static_cast<quint8>(frame[4]);
        f.port().reply(terminalFrame(code, code == 0x7D ? QByteArray("1.0.5") : QByteArray(1, '\0')));
    };
    read.trigger();
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.value({ "erFirmvareVersion", 0 }), QVariant("1.0.5"));
    QCOMPARE(grid.value({ "erTimer", 0 }), QVariant("00/00/00/00"));
    QCOMPARE(f.part<QProgressBar>(QStringLiteral("progressBar")).value(), 0);
    QCOMPARE(static_cast<quint8>(f.port().written.first().at(4)), quint8(0x01));
    QCOMPARE(static_cast<quint8>(f.port().written.last().at(4)), quint8(0x2B));
    QVERIFY(w.params().hardwareVersion.isSynced());
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация прочитана; резервная копия сохранена"));
    // A second reading of the same configuration keeps no second copy.
    read.trigger();
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация прочитана"));
    const QList<BackupEntry> backups = ConfigBackups::list(f.part<ProfileActions>().backupFolder);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(backups.first().firmwareVersion, QStringLiteral("1.0.5"));
    QCOMPARE(grid.mark({ "erTimer", 0 }), GridCell::Mark::Plain);

    const QString dir = qEnvironmentVariable("TAVIRON_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(w.grab().save(QDir(dir).filePath("main-config.png")));
}

void tst_MainConfig::saveThenLoad()
{
    MainFixture f;
    f.start();
    ConfigGrid &grid = f.part<ConfigGrid>();
    grid.setValue({ "erAPN", 0 }, "internet");
    grid.setCaption({ "erDigitalSensors", 3 }, QStringLiteral("Капот"));
    f.action(QStringLiteral("saveAction")).trigger();
    QCOMPARE(f.readSetting("Params", "APN"), QStringLiteral("internet"));
    QCOMPARE(f.readSetting("Params", "DSensor_DS4Name"), QStringLiteral("Капот"));
    grid.setValue({ "erAPN", 0 }, "other");
    f.action(QStringLiteral("loadAction")).trigger();
    QCOMPARE(grid.value({ "erAPN", 0 }), QVariant("internet"));
    // Loaded values are changes the terminal has not seen; identity values are not loaded.
    QCOMPARE(grid.mark({ "erAPN", 0 }), GridCell::Mark::Changed);
    QCOMPARE(grid.mark({ "erIMEI", 0 }), GridCell::Mark::Plain);
    QVERIFY(f.part<QLabel>(QStringLiteral("changedLabel")).text().startsWith(QStringLiteral("Изменено: ")));
    // Loaded values are written without a question.
    grid.setValue({ "erDistance", 0 }, qint64(1000));
    grid.setValue({ "erPerimetr", 2 }, qint64(50));
    grid.setValue({ "erVoltageMIN", 0 }, 6.0);
    grid.setValue({ "erVoltageMAX", 0 }, 30.0);
    f.action(QStringLiteral("writeAction")).trigger();
    QVERIFY2(f.writeQuestions.isEmpty(), qPrintable(f.writeQuestions.join('\n')));
}

void tst_MainConfig::readCutShortAsksBeforeWriting()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.updateActions();
    // The terminal answers the first five requests, then falls silent.
    int requests = 0;
    bool silent = true;
    f.port().device = [&](const QByteArray &frame) {
        const auto code = static_cast<quint8>(frame[4]);
        if (++requests <= 5 || !silent)
            f.port().reply(terminalFrame(code, QByteArray(1, '\0')));
    };
    f.port().written.clear();
    f.action(QStringLiteral("readAction")).trigger();

    MainStatusBar &bar = f.part<MainStatusBar>();
    QCOMPARE(bar.outcome(), QStringLiteral("Терминал не ответил: прочитано 5 из 38 значений"));
    // The sixth request (the serial number) went unanswered; nothing was asked after it.
    QCOMPARE(f.port().written.size(), 5 + Link::MaxFrames);
    QCOMPARE(static_cast<quint8>(f.port().written.last().at(4)), quint8(0x26));
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.mark({ "erVersion", 0 }), GridCell::Mark::Plain);
    for (const CellRef &c : { CellRef { "erSerialNumber", 0 }, CellRef { "erSpeed", 0 }, CellRef { "erDigitalSensors", 3 } })
        QCOMPARE(grid.mark(c), GridCell::Mark::Unread);
    QVERIFY(grid.cell("erSpeed", 0)->toolTip().contains(QStringLiteral("Не прочитано: терминал не ответил")));

    // Values below the grid's limits would stop the writing before any question.
    grid.setValue({ "erDistance", 0 }, qint64(1000));
    grid.setValue({ "erPerimetr", 2 }, qint64(50));
    grid.setValue({ "erVoltageMIN", 0 }, 6.0);
    grid.setValue({ "erVoltageMAX", 0 }, 30.0);
    silent = false;
    f.port().written.clear();
    f.writeAnswer = false;
    f.action(QStringLiteral("writeAction")).trigger();
    QCOMPARE(f.writeQuestions.size(), 1);
    const QString question = f.writeQuestions.first();
    for (const char *row : { "Телефон базы", "Скорость (км/ч)", "Стоянка", "Конфигурация цифровых датчиков" })
        QVERIFY2(question.contains(QString::fromUtf8(row)), qPrintable(question));
    QVERIFY2(!question.contains(QStringLiteral("Версия аппаратной платформы")), qPrintable(question));
    QVERIFY(f.port().written.isEmpty());
    QCOMPARE(bar.outcome(), QStringLiteral("Запись конфигурации отменена: ничего не отправлено"));

    // An edit shows as a change until a writing takes it.
    QLabel &changed = f.part<QLabel>(QStringLiteral("changedLabel"));
    QVERIFY(changed.isHidden());
    QTest::keyClicks(grid.cell("erAPN", 0)->findChild<QLineEdit *>(), "m2m");
    QCOMPARE(grid.mark({ "erAPN", 0 }), GridCell::Mark::Changed);
    QVERIFY(!changed.isHidden());
    QCOMPARE(changed.text(), QStringLiteral("Изменено: 1"));
    f.writeAnswer = true;
    f.action(QStringLiteral("writeAction")).trigger();
    QCOMPARE(f.writeQuestions.size(), 2);
    QCOMPARE(bar.outcome(), QStringLiteral("Конфигурация записана"));
    QCOMPARE(grid.mark({ "erAPN", 0 }), GridCell::Mark::Plain);
    QCOMPARE(grid.mark({ "erSpeed", 0 }), GridCell::Mark::Plain);
    QVERIFY(changed.isHidden());
}

void tst_MainConfig::readCutByPortLoss()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.updateActions();
    // The cable is pulled while the eighth request waits.
    int requests = 0;
    f.port().device = [&](const QByteArray &frame) {
        if (++requests == 8)
            f.port().vanish();
        else
            f.port().reply(terminalFrame(static_cast<quint8>(frame[4]), QByteArray(1, '\0')));
    };
    const qint64 before = f.pump.now();
    f.action(QStringLiteral("readAction")).trigger();
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Терминал не ответил: прочитано 7 из 38 значений"));
    QCOMPARE(requests, 8); // nothing asked of a port that is gone
    QVERIFY2(f.pump.now() - before < 2000, qPrintable(QString::number(f.pump.now() - before)));
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.mark({ "erBase", 0 }), GridCell::Mark::Plain); // the seventh value
    QCOMPARE(grid.mark({ "erBase", 1 }), GridCell::Mark::Unread);
    QCOMPARE(grid.mark({ "erParkingTime", 0 }), GridCell::Mark::Unread);
    QVERIFY(!w.params().basePassword.isSynced());
}

QTEST_MAIN(tst_MainConfig)
#include "tst_mainconfig.moc"
