// The terminal vanishing in the middle of the work: taviron-sim is killed
// while the whole program, on the real serial path, reads, writes, loads
// firmware or shows the log. Each operation must end by itself, tell the
// user, leave the program idle rather than spinning on a dead descriptor,
// and leave the settings file as it was.
#include "HexImageText.h"
#include "SimProcess.h"

#include "app/MainWindow.h"
#include "app/StatusLamp.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "config/ProfileActions.h"
#include "firmware/FirmwareWindow.h"
#include "link/Link.h"
#include "link/QtPump.h"
#include "log/LogView.h"
#include "log/LogWindow.h"
#include "settings/XmlStore.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {
qint64 processorMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

const QString OwnerPhone = QStringLiteral("+79161234567");

// The program as the user runs it, on the simulator's pty.
struct Rig
{
    QTemporaryDir dir;
    SimProcess sim;
    QtPump pump;
    Link link { pump };
    std::unique_ptr<XmlStore> xml;
    std::unique_ptr<MainWindow> main;
    QStringList errors;
    QElapsedTimer sinceLoss;

    QString settingsFile() const { return dir.filePath(QStringLiteral("tvConfigC.xml")); }

    bool start()
    {
        if (!sim.start(
                { QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--log-rate"), QStringLiteral("50") }))
            return false;
        XmlStore stored(settingsFile());
        stored.open();
        stored.writeString(QStringLiteral("Setup"), QStringLiteral("BaudRate"), QStringLiteral("115200"));
        stored.writeString(QStringLiteral("Setup"), QStringLiteral("MessagesPath"), QStringLiteral(SIM_DATA_DIR "/"));
        stored.writeString(QStringLiteral("Params"), QStringLiteral("OwnerPhone"), OwnerPhone);
        stored.close();

        xml = std::make_unique<XmlStore>(settingsFile());
        main = std::make_unique<MainWindow>(link, *xml);
        main->setPortOverride(sim.ptyPath());
        MainWindow::Hooks &hooks = main->hooks();
        hooks.setupDialog = [](Port::Settings &s, const QString &) {
            s.baudRate = 115200;
            return true;
        };
        hooks.askQuit = [](const QString &) { return true; };
        hooks.showError = [this](const QString &text) { errors << text; };
        main->start();
        main->createWindows();
        main->connectToTerminal();
        main->findChild<ConfigActions *>()->showError = hooks.showError;
        main->findChild<ConfigActions *>()->confirm = [](const QString &) { return true; };
        main->findChild<ProfileActions *>()->backupFolder = dir.filePath(QStringLiteral("backups"));
        firmwareWindow().bootloader().showError = hooks.showError;
        firmwareWindow().bootloader().ask = [](const QString &) { return true; };
        return main->port() && main->port()->isOpen();
    }

    // The main window's parts the operations reach.
    QAction *action(const char *name) const { return main->findChild<QAction *>(QString::fromLatin1(name)); }
    FirmwareWindow &firmwareWindow() const { return *main->findChild<FirmwareWindow *>(); }
    LogWindow &logWindow() const { return *main->findChild<LogWindow *>(); }
    bool portLampLit() const { return main->findChild<StatusLamp *>(QStringLiteral("portLamp"))->isLit(); }
    QString firmwareText() const { return main->findChild<QLabel *>(QStringLiteral("firmwareLabel"))->text(); }

    // Pulls the terminal away after ms, while whatever runs then is waiting on it.
    void loseTerminalAfter(int ms)
    {
        QTimer::singleShot(ms, main.get(), [this] {
            sim.kill();
            sinceLoss.start();
        });
    }
};
} // namespace

using Operation = std::function<void(Rig &)>;
Q_DECLARE_METATYPE(Operation)

class tst_PtyLoss : public QObject
{
    Q_OBJECT
private slots:
    void terminalVanishes_data();
    void terminalVanishes();
};

void tst_PtyLoss::terminalVanishes_data()
{
    QTest::addColumn<Operation>("operation");

    QTest::newRow("read") << Operation([](Rig &r) {
        r.loseTerminalAfter(800);
        r.action("readAction")->trigger();
    });
    // The terminal's configuration read, then every text typed anew: the
    // writing sends those and the flags.
    QTest::newRow("write") << Operation([](Rig &r) {
        r.action("readAction")->trigger();
        ConfigGrid *grid = r.main->findChild<ConfigGrid *>();
        for (const ConfigField &field : ConfigTable::writeOrder())
            if (field.type() == ValueType::Text) {
                grid->setValue(field.cell, QStringLiteral("new"));
                emit grid->cellEdited(field.cell.row, field.cell.editor);
            }
        r.loseTerminalAfter(300);
        r.action("writeAction")->trigger();
    });
    QTest::newRow("flash") << Operation([](Rig &r) {
        const QString hex = r.dir.filePath(QStringLiteral("image.hex"));
        QFile file(hex);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(HexImageText::random(4096, 16, 7).text);
        file.close();
        // The terminal goes in the middle of the blocks.
        Bootloader &boot = r.firmwareWindow().bootloader();
        boot.onProgress = [&r, shown = boot.onProgress](const Bootloader::Progress &p) {
            shown(p);
            if (p.linesDone == 20)
                r.loseTerminalAfter(0);
        };
        // The user chooses the file and starts once the window is up.
        auto *shown = new QTimer(&r.firmwareWindow());
        QObject::connect(shown, &QTimer::timeout, [&r, hex, shown] {
            if (!r.firmwareWindow().isVisible())
                return;
            shown->stop();
            r.firmwareWindow().findChild<QLineEdit *>(QStringLiteral("fileEdit"))->setText(hex);
            r.firmwareWindow().findChild<QPushButton *>(QStringLiteral("startButton"))->click();
        });
        shown->start(20);
        r.action("firmwareAction")->trigger();
    });
    QTest::newRow("log") << Operation([](Rig &r) {
        r.action("logAction")->trigger();
        r.logWindow().enableLog();
        QTRY_VERIFY(r.logWindow().log()->lineCount() > 10);
        r.loseTerminalAfter(0);
        QTRY_VERIFY(r.sinceLoss.isValid());
        QTRY_VERIFY(!r.portLampLit());
        const qsizetype lines = r.logWindow().log()->lineCount();
        r.logWindow().disableLog(); // asks nothing of a port that is gone
        QCOMPARE(r.logWindow().log()->lineCount(), lines);
    });
}

void tst_PtyLoss::terminalVanishes()
{
    QFETCH(Operation, operation);

    Rig r;
    QVERIFY2(r.start(), qPrintable(r.errors.join(u'\n')));

    operation(r);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(r.sinceLoss.isValid());
    QVERIFY2(r.sinceLoss.elapsed() < 3000, qPrintable(QString::number(r.sinceLoss.elapsed())));
    QTRY_VERIFY(!r.portLampLit());
    QVERIFY2(r.firmwareText().contains(QStringLiteral("отключён")), qPrintable(r.firmwareText()));

    // Idle on the dead line: a descriptor that keeps reporting an error would spin here.
    const qint64 before = processorMs();
    QTest::qWait(10000);
    const qint64 used = processorMs() - before;
    QVERIFY2(used < 500, qPrintable(QStringLiteral("%1 ms of processor time in 10 s after the loss").arg(used)));

    r.main.reset();
    r.xml.reset();
    QStringList warnings;
    XmlStore after(r.settingsFile());
    after.onWarning = [&warnings](const QString &text) { warnings << text; };
    after.open();
    QCOMPARE(after.readString(QStringLiteral("Params"), QStringLiteral("OwnerPhone"), QString()), OwnerPhone);
    after.close();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    QVERIFY(!QFile::exists(r.settingsFile() + QStringLiteral(".bak")));
}

QTEST_MAIN(tst_PtyLoss)
#include "tst_ptyloss.moc"
