#include "MainFixture.h"

#include "app/MainStatusBar.h"
#include "app/MessageHistory.h"
#include "config/BackupsDialog.h"
#include "config/CompareDialog.h"
#include "config/ConfigActions.h"
#include "config/ConfigBackups.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "config/GridCell.h"
#include "config/ProfileActions.h"
#include "config/TerminalParams.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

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
    void editSavedToFileIsStillWritten();
    void damagedStoredValuesAreNamedAtStartUp();
    void valuesBeyondTheEditorsTravelBack();
    void writingCheckShowsItsProgressAndStops();
    void changedValuesKeptUnlessAgreed_data();
    void changedValuesKeptUnlessAgreed();
    void nothingChangedAsksNothing_data();
    void nothingChangedAsksNothing();
};

namespace {
// The body of a frame the program wrote: the code and what follows.
QByteArray body(const QByteArray &frame)
{
    return frame.mid(4, frame.size() - 5);
}

// What a terminal holding these parameter bytes answers to a frame: a read
// with the bytes it holds (one zero byte for the rest), a write with an
// acknowledgement, keeping what it carried.
QByteArray keptAnswer(QHash<quint8, QByteArray> &held, const QByteArray &frame)
{
    const auto code = static_cast<quint8>(frame[4]);
    if (code < 0x80)
        return terminalFrame(code, held.value(code, QByteArray(1, '\0')));
    held.insert(quint8(code - 127), body(frame).mid(2));
    return terminalFrame(code, QByteArray(1, '\0'));
}

// A terminal that answers each read with its bytes and keeps what is written.
void answerFrom(MainFixture &f, const QHash<quint8, QByteArray> &held)
{
    f.port().device = [&f, kept = held](const QByteArray &frame) mutable { f.port().reply(keptAnswer(kept, frame)); };
}

// The actions that put other values on the page, or leave it.
enum class Replacing { Read, Load, Import, OpenBackup, CompareRead, Close };

// Each source holds its own speed: the terminal 110 at the first reading
// (kept as a backup), then 120; the settings file 70; a profile 80. The page
// is read from the terminal and changes nothing yet.
struct ReplacingPage
{
    ReplacingPage()
    {
        f.writeSetting("Params", "Speed", "70");
        f.start().updateActions();
        answerFrom(f, { { 25, QByteArray::fromHex("6E00") } });
        f.action(QStringLiteral("readAction")).trigger();
        answerFrom(f, { { 25, QByteArray::fromHex("7800") } });
        QFile profile(f.dir.filePath(QStringLiteral("profile.json")));
        if (profile.open(QIODevice::WriteOnly))
            profile.write(R"({"Speed": 80})");
        ProfileActions &profiles = f.part<ProfileActions>();
        profiles.showError = [this](const QString &text) { f.errorsShown << text; };
        profiles.chooseOpenFile = [path = profile.fileName()](const QString &, const QString &) { return path; };
        profiles.runDialog = [this](QDialog &dialog) {
            if (auto *backups = qobject_cast<BackupsDialog *>(&dialog))
                backups->findChild<QPushButton *>(QStringLiteral("openBackupButton"))->click();
            if (auto *compare = qobject_cast<CompareDialog *>(&dialog)) {
                const QLabel *summary = compare->findChild<QLabel *>(QStringLiteral("compareSummary"));
                const QString before = summary->text();
                compare->findChild<QPushButton *>(QStringLiteral("readTerminalButton"))->click();
                comparedWith = compare->list()->headerItem()->text(1);
                summaryKept = summary->text() == before;
            }
        };
    }

    // Runs the action; true when it closed the window.
    bool run(Replacing action)
    {
        f.port().written.clear();
        switch (action) {
        case Replacing::Read:
            f.action(QStringLiteral("readAction")).trigger();
            break;
        case Replacing::Load:
            f.action(QStringLiteral("loadAction")).trigger();
            break;
        case Replacing::Import:
            f.action(QStringLiteral("importAction")).trigger();
            break;
        case Replacing::OpenBackup:
            f.action(QStringLiteral("backupsAction")).trigger();
            break;
        case Replacing::CompareRead:
            f.action(QStringLiteral("compareAction")).trigger();
            break;
        case Replacing::Close:
            return f.main->close();
        }
        return false;
    }

    qint64 speed() const { return f.part<ConfigGrid>().value({ "speed", 0 }).toLongLong(); }
    int changed() const { return f.part<ConfigActions>().changedCount(); }

    MainFixture f;
    // After the compare dialog's reading: the side it showed against the
    // file, and whether its summary stayed as it was.
    QString comparedWith;
    bool summaryKept = false;
};
} // namespace

Q_DECLARE_METATYPE(Replacing)

void tst_MainConfig::startupShowsTheStoredConfiguration()
{
    MainFixture f;
    f.writeSetting("Params", "APN", QStringLiteral("Интернет"));
    f.writeSetting("Params", "Speed", "90");
    f.writeSetting("Params", "DSensor_DS2Name", QStringLiteral("Дверь"));
    MainWindow &w = f.start();
    QCOMPARE(w.params().parameterCount(), int(ParamDecls::All.size()));
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.parentWidget(), f.pages().widget(0));
    QCOMPARE(grid.value({ "apn", 0 }), QVariant(QStringLiteral("Интернет")));
    QCOMPARE(grid.value({ "speed", 0 }).toLongLong(), 90);
    QCOMPARE(grid.caption({ "inputs", 1 }), QStringLiteral("Дверь"));
    QCOMPARE(grid.caption({ "inputs", 0 }), QStringLiteral("Датчик 1"));
    QVERIFY(!w.params().param(ParamId::Apn).isSynced());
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
    QCOMPARE(grid.value({ "firmwareVersion", 0 }), QVariant("1.0.5"));
    QCOMPARE(grid.value({ "timer", 0 }), QVariant("00/00/00/00"));
    QCOMPARE(f.part<QProgressBar>(QStringLiteral("progressBar")).value(), 0);
    QCOMPARE(static_cast<quint8>(f.port().written.first().at(4)), quint8(0x01));
    QCOMPARE(static_cast<quint8>(f.port().written.last().at(4)), quint8(0x2B));
    QVERIFY(w.params().param(ParamId::HardwareVersion).isSynced());
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация прочитана; резервная копия сохранена"));
    // A second reading of the same configuration keeps no second copy.
    read.trigger();
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация прочитана"));
    const QList<BackupEntry> backups = ConfigBackups::list(f.part<ProfileActions>().backupFolder);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(backups.first().firmwareVersion, QStringLiteral("1.0.5"));
    QCOMPARE(grid.mark({ "timer", 0 }), GridCell::Mark::Plain);

    const QString dir = qEnvironmentVariable("TAVIRON_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(w.grab().save(QDir(dir).filePath("main-config.png")));
}

void tst_MainConfig::saveThenLoad()
{
    MainFixture f;
    f.start();
    ConfigGrid &grid = f.part<ConfigGrid>();
    f.type({ "apn", 0 }, "internet");
    grid.setCaption({ "inputs", 3 }, QStringLiteral("Капот"));
    f.action(QStringLiteral("saveAction")).trigger();
    QCOMPARE(f.readSetting("Params", "APN"), QStringLiteral("internet"));
    QCOMPARE(f.readSetting("Params", "DSensor_DS4Name"), QStringLiteral("Капот"));
    f.type({ "apn", 0 }, "other");
    f.action(QStringLiteral("loadAction")).trigger();
    QCOMPARE(f.questions.size(), 1); // the typed value gives way to the file's once agreed
    f.questions.clear();
    QCOMPARE(grid.value({ "apn", 0 }), QVariant("internet"));
    // Loaded values are changes the terminal has not seen; identity values are not loaded.
    QCOMPARE(grid.mark({ "apn", 0 }), GridCell::Mark::Changed);
    QCOMPARE(grid.mark({ "imei", 0 }), GridCell::Mark::Plain);
    QVERIFY(f.part<QLabel>(QStringLiteral("changedLabel")).text().startsWith(QStringLiteral("Изменено: ")));
    // Loaded values are written without a question.
    f.action(QStringLiteral("writeAction")).trigger();
    QVERIFY2(f.questions.isEmpty(), qPrintable(f.questions.join('\n')));
}

void tst_MainConfig::readCutShortAsksBeforeWriting()
{
    MainFixture f;
    for (const auto &[key, value] : { std::pair { "BasePhone", "+79001234567" }, { "Speed", "90" },
             { "ParkingTime", "00/01/00/00" }, { "DSensor_DS1", "1" }, { "ProgrammVersion", "HW-1" } })
        f.writeSetting("Params", key, value);
    MainWindow &w = f.start();
    w.updateActions();
    // The terminal answers the first five requests, then falls silent.
    int requests = 0;
    bool silent = true;
    QHash<quint8, QByteArray> held;
    f.port().device = [&](const QByteArray &frame) {
        if (++requests <= 5 || !silent)
            f.port().reply(keptAnswer(held, frame));
    };
    f.port().written.clear();
    f.action(QStringLiteral("readAction")).trigger();

    MainStatusBar &bar = f.part<MainStatusBar>();
    QCOMPARE(
        bar.outcome(), QStringLiteral("Терминал не ответил: прочитано 5 из %1 значений").arg(ConfigTable::readOrder().size()));
    // The sixth request (the serial number) went unanswered; nothing was asked after it.
    QCOMPARE(f.port().written.size(), 5 + Link::MaxFrames);
    QCOMPARE(static_cast<quint8>(f.port().written.last().at(4)), quint8(0x26));
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.mark({ "hardwareVersion", 0 }), GridCell::Mark::Plain);
    for (const CellRef &c : { CellRef { "serialNumber", 0 }, CellRef { "speed", 0 }, CellRef { "inputs", 3 } })
        QCOMPARE(grid.mark(c), GridCell::Mark::Unread);
    QVERIFY(grid.cell("speed", 0)->toolTip().contains(QStringLiteral("Не прочитано: терминал не ответил")));
    // What the cells showed before stays there.
    QCOMPARE(grid.value({ "base", 0 }), QVariant(QStringLiteral("+79001234567")));
    QCOMPARE(grid.value({ "speed", 0 }).toLongLong(), 90);

    // The stored values not read again are asked about; the rest are not sent.
    silent = false;
    f.port().written.clear();
    f.answer = false;
    f.action(QStringLiteral("writeAction")).trigger();
    QCOMPARE(f.questions.size(), 1);
    const QString question = f.questions.first();
    for (const char *row : { "Телефон базы", "Скорость (км/ч)", "Стоянка", "Конфигурация цифровых датчиков" })
        QVERIFY2(question.contains(QString::fromUtf8(row)), qPrintable(question));
    QVERIFY2(!question.contains(QStringLiteral("Версия аппаратной платформы")), qPrintable(question));
    QVERIFY(f.port().written.isEmpty());
    QCOMPARE(bar.outcome(), QStringLiteral("Запись конфигурации отменена: ничего не отправлено"));

    // An edit shows as a change until a writing takes it.
    QLabel &changed = f.part<QLabel>(QStringLiteral("changedLabel"));
    QVERIFY(changed.isHidden());
    QTest::keyClicks(grid.cell("apn", 0)->findChild<QLineEdit *>(), "m2m");
    QCOMPARE(grid.mark({ "apn", 0 }), GridCell::Mark::Changed);
    QVERIFY(!changed.isHidden());
    QCOMPARE(changed.text(), QStringLiteral("Изменено: 1"));
    f.answer = true;
    f.action(QStringLiteral("writeAction")).trigger();
    QCOMPARE(f.questions.size(), 2);
    QCOMPARE(bar.outcome(), QStringLiteral("Конфигурация записана и проверена"));
    QCOMPARE(grid.mark({ "apn", 0 }), GridCell::Mark::Plain);
    QCOMPARE(grid.mark({ "speed", 0 }), GridCell::Mark::Plain);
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
    QCOMPARE(f.part<MainStatusBar>().outcome(),
        QStringLiteral("Терминал не ответил: прочитано 7 из %1 значений").arg(ConfigTable::readOrder().size()));
    QCOMPARE(requests, 8); // nothing asked of a port that is gone
    QVERIFY2(f.pump.now() - before < 2000, qPrintable(QString::number(f.pump.now() - before)));
    ConfigGrid &grid = f.part<ConfigGrid>();
    QCOMPARE(grid.mark({ "base", 0 }), GridCell::Mark::Plain); // the seventh value
    QCOMPARE(grid.mark({ "base", 1 }), GridCell::Mark::Unread);
    QCOMPARE(grid.mark({ "parkingTime", 0 }), GridCell::Mark::Unread);
    QVERIFY(!w.params().param(ParamId::BasePassword).isSynced());
}

// Saving to the settings file takes nothing from the page's edits: the next
// writing still sends them, and the page still counts them.
void tst_MainConfig::editSavedToFileIsStillWritten()
{
    MainFixture f;
    f.start();
    answerFrom(f, { { 25, QByteArray::fromHex("6E00") } }); // Speed 110
    f.action(QStringLiteral("readAction")).trigger();
    f.type({ "speed", 0 }, qint64(90));
    f.action(QStringLiteral("saveAction")).trigger();
    QCOMPARE(f.part<QLabel>(QStringLiteral("changedLabel")).text(), QStringLiteral("Изменено: 1"));
    f.port().written.clear();
    f.action(QStringLiteral("writeAction")).trigger();
    QStringList sent;
    for (const QByteArray &frame : f.port().written)
        sent << QString::fromLatin1(body(frame).toHex(' '));
    QVERIFY2(sent.contains(QStringLiteral("98 02 5a 00")), qPrintable(sent.join(QStringLiteral(" | "))));
    QVERIFY(f.part<QLabel>(QStringLiteral("changedLabel")).isHidden());
}

// A terminal holding what the editors would not let anyone type: its values
// go into the settings file, come back at the next start and from
// "Прочитать из файла", and a writing sends the very bytes read.
void tst_MainConfig::valuesBeyondTheEditorsTravelBack()
{
    const QHash<quint8, QByteArray> held = {
        { 15, QByteArray::fromHex("32000000") }, // Distance 50
        { 25, QByteArray::fromHex("5E01") }, // Speed 350
        { 21, QByteArray::fromHex("8813") }, // VoltageMIN 5 V
        { 23, QByteArray::fromHex("60EA") }, // VoltageMAX 60 V
        { 17, QByteArray::fromHex("0000BE42") }, // latitude 95
    };
    QHash<QString, QString> stored;
    {
        MainFixture f;
        f.start();
        answerFrom(f, held);
        f.action(QStringLiteral("readAction")).trigger();
        f.action(QStringLiteral("saveAction")).trigger();
        QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация сохранена в файл настроек"));
        for (const char *key : { "Distance", "Speed", "VoltageMIN", "VoltageMAX", "PerimeterLatitude" })
            stored.insert(QString::fromLatin1(key), f.readSetting("Params", QString::fromLatin1(key)));
    }
    MainFixture f;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        f.writeSetting("Params", it.key(), it.value());
    f.start();
    answerFrom(f, {});
    f.action(QStringLiteral("loadAction")).trigger();
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация прочитана из файла настроек"));
    const QString note = f.part<ConfigGrid>().cell("speed", 0)->toolTip();
    QVERIFY2(note.contains(QStringLiteral("350")) && note.contains(QStringLiteral("как есть")), qPrintable(note));
    f.port().written.clear();
    f.action(QStringLiteral("writeAction")).trigger();
    QCOMPARE(f.part<MainStatusBar>().outcome(), QStringLiteral("Конфигурация записана и проверена"));
    QHash<quint8, QByteArray> written;
    for (const QByteArray &frame : f.port().written)
        if (quint8(body(frame).at(0)) >= 0x80)
            written.insert(quint8(quint8(body(frame).at(0)) - 127), body(frame).mid(2));
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        QCOMPARE(written.value(it.key()).toHex(' '), it.value().toHex(' '));
}

// A hand-edited settings file: what the terminal could not take is not shown
// as a value (and so never sent), and the window says which and why.
void tst_MainConfig::damagedStoredValuesAreNamedAtStartUp()
{
    MainFixture f;
    f.writeSetting("Params", "Speed", "abc");
    f.writeSetting("Params", "IPAddr", "999.1.1.1");
    f.writeSetting("Params", "APN", QStringLiteral("Интернет"));
    f.start();
    ConfigGrid &grid = f.part<ConfigGrid>();
    QVERIFY(!grid.value({ "speed", 0 }).isValid());
    QVERIFY(!grid.value({ "server", 0 }).isValid());
    QCOMPARE(grid.value({ "apn", 0 }), QVariant(QStringLiteral("Интернет")));
    const QString said = f.part<MainStatusBar>().history()->text();
    for (const char *part : { "Файл настроек: повреждённые значения не загружены", "Speed = «abc»", "IPAddr = «999.1.1.1»" })
        QVERIFY2(said.contains(QString::fromUtf8(part)), qPrintable(said));
}

// The reading back after a writing counts its own values in the status bar,
// and the stop button ends it as it ends a reading.
void tst_MainConfig::writingCheckShowsItsProgressAndStops()
{
    MainFixture f;
    f.start();
    answerFrom(f, { { 25, QByteArray::fromHex("6E00") } }); // Speed 110
    f.action(QStringLiteral("readAction")).trigger();
    f.type({ "speed", 0 }, qint64(90));
    // The terminal keeps what it is sent; the user stops while the second
    // value is read back (the speed, a number, is asked twice).
    QHash<quint8, QByteArray> held;
    int reads = 0;
    QStringList said;
    auto &outcomeLabel = f.part<QLabel>(QStringLiteral("outcomeLabel"));
    f.port().device = [&](const QByteArray &frame) {
        if (static_cast<quint8>(frame[4]) < 0x80 && ++reads == 3) {
            said << outcomeLabel.text();
            f.part<ConfigActions>().stopButton()->click();
        }
        f.port().reply(keptAnswer(held, frame));
    };
    f.port().written.clear();
    f.action(QStringLiteral("writeAction")).trigger();
    // The speed, the twelve event flags and the inputs went; nothing was
    // asked after the request in flight.
    QCOMPARE(said, QStringList { QStringLiteral("Проверка записи: 1 из 14") });
    QCOMPARE(reads, 3);
    QCOMPARE(
        f.part<MainStatusBar>().outcome(), QStringLiteral("Запись выполнена, проверка остановлена: проверено 2 из 14 значений"));
    QCOMPARE(f.link.operationText(), QString());
    QCOMPARE(f.part<ConfigGrid>().mark({ "speed", 0 }), GridCell::Mark::Plain);
}

void tst_MainConfig::changedValuesKeptUnlessAgreed_data()
{
    QTest::addColumn<Replacing>("action");
    QTest::addColumn<QString>("question"); // after "Изменено значений: 1. "
    QTest::addColumn<qint64>("taken"); // the speed the action puts on the page; -1: the window closes
    const QString read = QStringLiteral("Прочитать конфигурацию из терминала и заменить их?");
    QTest::newRow("read") << Replacing::Read << read << qint64(120);
    QTest::newRow("load") << Replacing::Load << QStringLiteral("Прочитать конфигурацию из файла настроек и заменить их?")
                          << qint64(70);
    QTest::newRow("import") << Replacing::Import << QStringLiteral("Загрузить значения из файла profile.json и заменить их?")
                            << qint64(80);
    QTest::newRow("backup open") << Replacing::OpenBackup << QStringLiteral("Открыть резервную копию и заменить их?")
                                 << qint64(110);
    QTest::newRow("compare re-read") << Replacing::CompareRead << read << qint64(120);
    QTest::newRow("close") << Replacing::Close << QStringLiteral("Закрыть программу без записи в терминал?") << qint64(-1);
}

// A value typed on the page is lost to nothing but a Yes: No leaves the page,
// its count and the line as they were.
void tst_MainConfig::changedValuesKeptUnlessAgreed()
{
    QFETCH(Replacing, action);
    QFETCH(QString, question);
    QFETCH(qint64, taken);
    for (const bool agree : { false, true }) {
        ReplacingPage page;
        MainFixture &f = page.f;
        QCOMPARE(page.speed(), 110);
        QCOMPARE(page.changed(), 0);
        f.type({ "speed", 0 }, qint64(90));
        QCOMPARE(page.changed(), 1);
        f.answer = agree;
        const bool closed = page.run(action);
        QCOMPARE(f.questions, QStringList { QStringLiteral("Изменено значений: 1. ") + question });
        if (!agree) {
            QVERIFY(!closed);
            QCOMPARE(page.speed(), 90);
            QCOMPARE(f.part<ConfigGrid>().mark({ "speed", 0 }), GridCell::Mark::Changed);
            QCOMPARE(page.changed(), 1);
            QCOMPARE(f.part<QLabel>(QStringLiteral("changedLabel")).text(), QStringLiteral("Изменено: 1"));
            QVERIFY2(f.port().written.isEmpty(), qPrintable(QString::number(f.port().written.size())));
            if (action == Replacing::CompareRead) {
                QCOMPARE(page.comparedWith, QStringLiteral("Страница"));
                QVERIFY(page.summaryKept);
            }
            continue;
        }
        if (taken < 0) {
            QVERIFY(closed);
            continue;
        }
        QCOMPARE(page.speed(), taken);
        if (action == Replacing::Read || action == Replacing::CompareRead) {
            QVERIFY(!f.port().written.isEmpty());
            QCOMPARE(page.changed(), 0);
        }
        if (action == Replacing::CompareRead)
            QCOMPARE(page.comparedWith, QStringLiteral("Терминал"));
    }
}

void tst_MainConfig::nothingChangedAsksNothing_data()
{
    changedValuesKeptUnlessAgreed_data();
}

// With nothing changed each action goes ahead at once, even where a question
// would have been answered No.
void tst_MainConfig::nothingChangedAsksNothing()
{
    QFETCH(Replacing, action);
    QFETCH(qint64, taken);
    ReplacingPage page;
    QCOMPARE(page.speed(), 110);
    page.f.answer = false;
    const bool closed = page.run(action);
    QVERIFY2(page.f.questions.isEmpty(), qPrintable(page.f.questions.join('\n')));
    if (taken < 0)
        QVERIFY(closed);
    else
        QCOMPARE(page.speed(), taken);
}

QTEST_MAIN(tst_MainConfig)
#include "tst_mainconfig.moc"
