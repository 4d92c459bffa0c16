/*
 * Tests ProfileActions on a simulated configuration page: exporting the page to a JSON profile and
 * importing it back, collecting every import problem into one message in the window's language,
 * comparing the page with a file or a fresh reading, opening a kept backup of a reading, and
 * refusing FIFOs, links to them and oversized files without waiting. ProfilePage points the
 * actions' file choosers, error display and dialog runner at its own fields. A test therefore
 * chooses the file, plays the user in a dialog by clicking its buttons, and then checks the
 * errors, the finished outcomes, and the grid's values and marks. Questions before replacing
 * changed values are answered through the page's answer flag and recorded in questions.
 */
#include "FifoRelease.h"
#include "SimConfigPage.h"

#include "config/BackupsDialog.h"
#include "config/CompareDialog.h"
#include "config/ConfigBackups.h"
#include "config/ConfigJson.h"
#include "config/GridCell.h"
#include "config/ProfileActions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

// The page, its profile actions with their dialogs answered by the test, and
// a folder for the files.
struct ProfilePage : SimConfigPage
{
    ProfilePage()
    {
        // Backups go under the page's own temporary folder, so each test starts with none kept.
        profiles.backupFolder = dir.filePath(QStringLiteral("backups"));
        // Both choosers ignore their two string arguments and return chosenFile, so a test sets it
        // before each action.
        profiles.chooseOpenFile = [this](const QString &, const QString &) { return chosenFile; };
        profiles.chooseSaveFile = [this](const QString &, const QString &) { return chosenFile; };
        profiles.showError = [this](const QString &text) { errors << text; };
        // No dialog is executed here; if answerDialog is set it acts as the user, otherwise the
        // dialog is left untouched.
        profiles.runDialog = [this](QDialog &dialog) {
            if (answerDialog)
                answerDialog(dialog);
        };
        // succeeded is a bool, which arg() takes as the integer 1 or 0, giving the prefix the
        // tests match.
        QObject::connect(&profiles, &ProfileActions::finished,
            [this](const QString &summary, bool succeeded) { outcomes << QStringLiteral("%1 %2").arg(succeeded).arg(summary); });
    }

    // Returns the full path written, or an empty string when the file cannot be opened for
    // writing.
    QString writeFile(const QString &name, const QByteArray &json)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(json);
        return file.fileName();
    }

    // The whole page as a profile object, for comparing the page before and after an action.
    QJsonObject pageJson() { return ConfigJson::fromConfig(params, grid).toObject(); }

    QTemporaryDir dir;
    // Built after the base SimConfigPage, so the params, grid and actions it refers to already
    // exist.
    ProfileActions profiles { params, grid, actions };
    QString chosenFile;
    std::function<void(QDialog &)> answerDialog;
    QStringList outcomes; // "1 summary" for a success, "0 summary" for a failure
};

class tst_ProfileActions : public QObject
{
    Q_OBJECT
private slots:
    void exportThenImportGivesTheSamePage();
    void importListsEveryProblem();
    void compareListsOnlyDifferences();
    void backupOfAReadingOpensIntoThePage();
    void importOfNoProfileRefusedAtOnce_data();
    void importOfNoProfileRefusedAtOnce();
};

void tst_ProfileActions::exportThenImportGivesTheSamePage()
{
    ProfilePage page;
    page.actions.readConfig();
    // A typed latitude goes into the profile as typed; the longitude as the terminal's float.
    page.grid.setValue({ "perimeterZone", 0 }, 55.1234);
    emit page.grid.cellEdited(QStringLiteral("perimeterZone"), 0);
    const QJsonObject exported = page.pageJson();
    // No suffix is given: the export writes base.json, which is opened below.
    page.chosenFile = page.dir.filePath("base"); // the suffix is added
    page.profiles.exportProfile();
    QCOMPARE(page.outcomes.last().left(2), QStringLiteral("1 "));
    QFile file(page.dir.filePath("base.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(saved.value("PerimeterLatitude").toDouble(), 55.1234);
    QCOMPARE(saved.value("PerimeterLongitude").toDouble(), 37.6156);
    QCOMPARE(saved.value("IMEI"), exported.value("IMEI")); // identity kept for reference

    // Other values typed on the page, another terminal's IMEI, then the profile.
    const QList<QPair<CellRef, QVariant>> typed = { { { "speed", 0 }, qint64(60) }, { { "apn", 0 }, "other" },
        { { "activationFlags", 1 }, !page.grid.value({ "activationFlags", 1 }).toBool() } };
    for (const auto &[cell, value] : typed) {
        page.grid.setValue(cell, value);
        emit page.grid.cellEdited(cell.row, cell.editor);
    }
    QVERIFY(page.pageJson() != exported);
    // Set on params directly, not through the grid, so it is not counted among the changes; the
    // import must leave it, since identity keys are not taken.
    page.params.param(ParamId::Imei).setValue("000000000000000");
    page.chosenFile = file.fileName();
    // Cleared so the final check proves that the import itself writes nothing to the port.
    page.port.written.clear();
    page.answer = true;
    page.profiles.importProfile();
    QCOMPARE(page.questions,
        QStringList { QStringLiteral("Изменено значений: 4. Загрузить значения из файла base.json и заменить их?") });
    QVERIFY2(page.errors.isEmpty(), qPrintable(page.errors.join('\n')));
    QJsonObject imported = page.pageJson();
    QCOMPARE(imported.value("IMEI"), QJsonValue("000000000000000")); // identity keys are not imported
    imported.insert("IMEI", exported.value("IMEI"));
    QCOMPARE(imported, exported);
    // The speed holds the exported value again, yet the import marks it Changed.
    QCOMPARE(page.grid.mark({ "speed", 0 }), GridCell::Mark::Changed);
    QVERIFY(page.port.written.isEmpty()); // nothing goes to the terminal before "Сохранить"
}

void tst_ProfileActions::importListsEveryProblem()
{
    ProfilePage page;
    page.grid.setValue({ "speed", 0 }, qint64(60));
    page.grid.setValue({ "apn", 0 }, "before");
    // One file with an out-of-range Speed, an unknown key, a good APN, a short Timer, a good
    // SpeedProp flag, text for a number and a number for a flag.
    page.chosenFile = page.writeFile(
        "bad.json", R"({"Speed": 99999, "Colour": "red", "APN": "m2m", "Timer": "02/1", "SpeedProp": {"sms": true},
                        "Distance": "fast", "DSensor": {"DS1": 1, "DS2": true, "DS3": true, "DS4": true}})");
    page.profiles.importProfile();
    QCOMPARE(page.errors.size(), 1);
    const QString message = page.errors.first();
    // In the window's language, each row named by its caption.
    for (const QString &line : { QStringLiteral("«Скорость (км/ч)»: значение «99999»"),
             QStringLiteral("Неизвестный ключ «Colour»"), QStringLiteral("«Таймер (Дни/часы/минуты/секунды)»"),
             QStringLiteral("«Дистанция (метры)»: ожидалось число, в файле \"fast\""),
             QStringLiteral("«Датчик 1»: ожидалось true или false, в файле 1") })
        QVERIFY2(message.contains(line), qPrintable(line + QStringLiteral("\n---\n") + message));
    // Raw English keys and phrases must not leak into the message, not even the Speed and APN
    // keys.
    for (const char *english : { "unknown key", "expected", "missing", "Speed", "APN" })
        QVERIFY2(!message.contains(QString::fromLatin1(english)), qPrintable(message));
    // Bad values leave their cells Plain and unchanged while the valid APN and SpeedProp flag are
    // taken, yet the import as a whole is reported as failed.
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 60); // a bad value leaves the cell
    QCOMPARE(page.grid.mark({ "speed", 0 }), GridCell::Mark::Plain);
    QCOMPARE(page.grid.value({ "apn", 0 }), QVariant("m2m"));
    QCOMPARE(page.grid.mark({ "apn", 0 }), GridCell::Mark::Changed);
    QCOMPARE(page.grid.value({ "speedFlags", 0 }), QVariant(true));
    QVERIFY2(page.outcomes.last().startsWith("0 "), qPrintable(page.outcomes.last()));

    // Truncated JSON gives a second error and another failed outcome.
    page.chosenFile = page.writeFile("broken.json", "{\"Speed\": ");
    page.profiles.importProfile();
    QCOMPARE(page.errors.size(), 2);
    QVERIFY2(page.outcomes.last().startsWith("0 "), qPrintable(page.outcomes.last()));
}

void tst_ProfileActions::compareListsOnlyDifferences()
{
    ProfilePage page;
    page.actions.readConfig();
    // Equal to the terminal except the speed (110 there) and one SMS flag.
    const bool activationSms = page.grid.value({ "activationFlags", 0 }).toBool();
    page.chosenFile = page.writeFile("other.json",
        QStringLiteral(R"({"Speed": 90, "PerimeterLatitude": 55.7522, "APN": "internet.mts.ru", "IMEI": "1",
                          "ActivationProp": {"sms": %1}})")
            .arg(activationSms ? "false" : "true")
            .toUtf8());
    QStringList rows;
    // Records each row as caption|page|file, then takes the file's differences into the page.
    page.answerDialog = [&](QDialog &dialog) {
        auto &compare = dynamic_cast<CompareDialog &>(dialog);
        for (int i = 0; i < compare.list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = compare.list()->topLevelItem(i);
            rows << QStringLiteral("%1|%2|%3").arg(item->text(0), item->text(1), item->text(2));
        }
        compare.findChild<QPushButton *>("takeButton")->click();
    };
    page.profiles.compareWithFile();
    const QString yes = QStringLiteral("да"), no = QStringLiteral("нет");
    QCOMPARE(rows,
        QStringList({ QStringLiteral("Скорость (км/ч)|110|90"),
            QStringLiteral("Включение: SMS|%1|%2").arg(activationSms ? yes : no, activationSms ? no : yes) }));
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 90);
    QCOMPARE(page.grid.mark({ "speed", 0 }), GridCell::Mark::Changed);
    QCOMPARE(page.grid.value({ "activationFlags", 0 }).toBool(), !activationSms);
    QCOMPARE(page.grid.mark({ "apn", 0 }), GridCell::Mark::Plain); // equal values are not taken
    // Two changed values, the speed and the flag, are what the later terminal reading asks about
    // before replacing them.
    QCOMPARE(page.actions.changedCount(), 2);

    // Against the terminal, read afresh: the page's changes give way to it
    // once the user agrees.
    page.answer = true;
    rows.clear();
    // Switches the dialog to the terminal first; the compared column is then headed for the
    // terminal and still holds two differences.
    page.answerDialog = [&](QDialog &dialog) {
        dialog.findChild<QPushButton *>("readTerminalButton")->click();
        auto &compare = dynamic_cast<CompareDialog &>(dialog);
        rows << compare.list()->headerItem()->text(1) << QString::number(compare.differences().size());
    };
    page.profiles.compareWithFile();
    QCOMPARE(rows, QStringList({ QStringLiteral("Терминал"), "2" }));
    QCOMPARE(page.questions,
        QStringList { QStringLiteral("Изменено значений: 2. Прочитать конфигурацию из терминала и заменить их?") });
    // Agreeing replaced both page changes with the terminal's reading, so the speed is back at
    // 110.
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 110);
}

void tst_ProfileActions::backupOfAReadingOpensIntoThePage()
{
    ProfilePage page;
    page.actions.readConfig();
    QCOMPARE(page.profiles.backUpReading(), QStringLiteral("резервная копия сохранена"));
    QCOMPARE(page.profiles.backUpReading(), QString()); // the same configuration is kept once
    const QString imei = page.grid.value({ "imei", 0 }).toString();

    // Set without cellEdited; opening the backup must still bring back the read 110 and mark it
    // Changed.
    page.grid.setValue({ "speed", 0 }, qint64(60));
    QStringList listed;
    page.answerDialog = [&](QDialog &dialog) {
        auto &backups = dynamic_cast<BackupsDialog &>(dialog);
        const QTreeWidgetItem *item = backups.list()->topLevelItem(0);
        // Column 1 holds the IMEI and column 3 the firmware version; only one backup is listed
        // because the repeated reading was not kept again.
        listed << QString::number(backups.list()->topLevelItemCount()) << item->text(1) << item->text(3);
        backups.findChild<QPushButton *>("openBackupButton")->click();
    };
    page.profiles.showBackups();
    QCOMPARE(listed, QStringList({ "1", imei, page.grid.value({ "firmwareVersion", 0 }).toString() }));
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 110);
    QCOMPARE(page.grid.mark({ "speed", 0 }), GridCell::Mark::Changed);
}

void tst_ProfileActions::importOfNoProfileRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << "it is a FIFO, not a regular file";
    QTest::newRow("link to a FIFO") << "link"
                                    << "it is a FIFO, not a regular file";
    // A 2 GB file is refused by its size, against a 1 MB limit.
    QTest::newRow("2 GB file") << "large"
                               << "it holds 2048 MB, more than the 1 MB allowed";
}

void tst_ProfileActions::importOfNoProfileRefusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    ProfilePage page;
    page.grid.setValue({ "speed", 0 }, qint64(60));
    // In the link case profile.json is a symbolic link to this FIFO; in the FIFO case profile.json
    // is itself the FIFO.
    const QString fifo = page.dir.filePath(QStringLiteral("endless"));
    page.chosenFile = page.dir.filePath(QStringLiteral("profile.json"));
    if (kind == QLatin1String("large")) {
        QFile f(page.chosenFile);
        // Resizing to 2048 * 1024 * 1024 bytes sets the size the refusal reports as 2048 MB.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(2048) * 1024 * 1024)); // sparse: no room taken
    } else {
        // mkfifo returns 0 on success; mode 0600 lets only the owner read and write.
        QCOMPARE(::mkfifo(QFile::encodeName(kind == QLatin1String("fifo") ? page.chosenFile : fifo).constData(), 0600), 0);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fifo, page.chosenFile));
    }
    QElapsedTimer timer;
    timer.start();
    {
        // A window that waited for a writer would be let go after the bound.
        const FifoRelease release(kind == QLatin1String("link") ? fifo : page.chosenFile, std::chrono::seconds(2));
        page.profiles.importProfile();
        QVERIFY2(!release.fired(), "the window waited for the FIFO's writer");
    }
    // Under a second, well below the 2 second bound, so the refusal came before any wait for a
    // writer.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    QCOMPARE(page.errors.size(), 1);
    QVERIFY2(page.errors.first().contains(QStringLiteral("profile.json: ") + reason), qPrintable(page.errors.first()));
    QCOMPARE(page.outcomes, QStringList { QStringLiteral("0 Файл profile.json не загружен") });
    // No question was asked and the typed speed stays 60: a refused file touches nothing on the
    // page.
    QVERIFY(page.questions.isEmpty());
    QCOMPARE(page.grid.value({ "speed", 0 }).toLongLong(), 60);
}

QTEST_MAIN(tst_ProfileActions)
#include "tst_profileactions.moc"
