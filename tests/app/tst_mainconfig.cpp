#include "MainFixture.h"

#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/TerminalParams.h"

#include <QAction>
#include <QDir>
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
    read.trigger();
    // The fixture's terminal answers only the firmware version.
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.value({ "erFirmvareVersion", 0 }), QVariant("1.0.5"));
    QCOMPARE(grid.value({ "erTimer", 0 }), QVariant("00/00/00/00"));
    QCOMPARE(f.part<QProgressBar>(QStringLiteral("progressBar")).value(), 0);
    QCOMPARE(static_cast<quint8>(f.port().written.first().at(4)), quint8(0x01));
    QCOMPARE(static_cast<quint8>(f.port().written.last().at(4)), quint8(0x2B));
    QVERIFY(w.params().hardwareVersion.isSynced());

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
}

QTEST_MAIN(tst_MainConfig)
#include "tst_mainconfig.moc"
