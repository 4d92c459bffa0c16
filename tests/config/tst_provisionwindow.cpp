// "Серийная настройка" on the simulated bench of five terminals, in virtual
// time: the profile's values listed, the large line after each terminal, the
// journal's table and counts, the file, and what the terminals hold.
#include "BatchBench.h"
#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"
#include "config/ProvisionJournal.h"
#include "config/ProvisionWindow.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Collects the text of column c row by row, so a whole column can be compared with an expected
// list; every cell in the range is expected to hold an item.
QStringList column(const QTableWidget &table, int c)
{
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts << table.item(r, c)->text();
    return texts;
}
// Collects one row's texts left to right, in the same order as a journal record's fields.
QStringList row(const QTableWidget &table, int r)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c)
        texts << table.item(r, c)->text();
    return texts;
}
} // namespace

// Each test builds its own pump, link and window; only the temporary directory is shared between
// them.
class tst_ProvisionWindow : public QObject
{
    Q_OBJECT
private slots:
    void benchOfFiveThenStop();
    void badProfileCannotStart();
    void journalOpenedLater();

private:
    // Holds the profiles, journals and backups of all three tests; the file names differ, so the
    // tests do not overwrite each other's files.
    QTemporaryDir m_dir;
};

void tst_ProvisionWindow::benchOfFiveThenStop()
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    SimTerminal sim;
    ScriptedSim host { pump, port, sim };
    // The link talks to the scripted port, which passes its traffic to the simulated bench; setUp
    // prepares the five terminals the run meets in turn.
    connectLink(link, port);
    BatchBench::setUp(sim);

    const QString profile = m_dir.filePath(QStringLiteral("base.json"));
    QFile f(profile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(BatchBench::profileText());
    f.close();
    const QString journal = m_dir.filePath(QStringLiteral("batch.csv"));
    ProvisionWindow window(link, m_dir.filePath(QStringLiteral("backups")));
    // Both choosers are replaced, so no file dialog opens; the window calls them to get the
    // profile path and the journal path.
    window.chooseProfileFile = [&] { return profile; };
    window.journalPath = [&] { return journal; };
    // The widgets are found by object name and dereferenced at once, so each name must exist in
    // the window.
    auto &start = *window.findChild<QPushButton *>(QStringLiteral("startButton"));
    auto &stop = *window.findChild<QPushButton *>(QStringLiteral("stopButton"));
    auto &table = *window.findChild<QTableWidget *>(QStringLiteral("journalTable"));
    auto &status = *window.findChild<QLabel *>(QStringLiteral("statusLabel"));
    auto &values = *window.findChild<QTableWidget *>(QStringLiteral("profileValues"));
    window.show();
    // Start stays disabled until a profile has been loaded.
    QVERIFY(!start.isEnabled());

    window.findChild<QPushButton *>(QStringLiteral("profileButton"))->click();
    // Column 1 of the values table lists the profile's seven values in the window's order, the
    // flags already shown as words.
    QCOMPARE(column(values, 1), (QStringList { "+79160000001", "20500", "internet.beeline.ru", "90", "да", "да", "нет" }));
    QVERIFY(start.isEnabled());

    // The user watches the large line; once the fifth terminal is done, "Стоп".
    QStringList said;
    // Polls every 200 virtual ms. When the journal gains a row, it records the status line as it
    // stands then. For example, the table going from 0 to 1 row adds the first terminal's line. At
    // five rows it clicks Stop once and schedules nothing more, so the pump can run dry.
    std::function<void()> watch = [&] {
        if (table.rowCount() > said.size())
            said << status.text();
        if (table.rowCount() == 5 && !stop.isEnabled())
            return;
        if (table.rowCount() == 5)
            stop.click();
        else
            pump.schedule(200, watch);
    };
    // The checks after the click expect the whole run, Stop included, to have happened within it,
    // so the watcher has to be scheduled first.
    pump.schedule(200, watch);
    start.click();

    // Column 5 holds each terminal's result and column 2 its IMEI, in the order the terminals were
    // met.
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(column(table, 5), BatchBench::results());
    QCOMPARE(column(table, 2),
        (QStringList { SimBench::imei(0), SimBench::imei(1), SimBench::imei(2), SimBench::imei(3), SimBench::imei(4) }));
    // One line per terminal; the refused ones name the parameter that was not kept, or the step at
    // which writing stopped and what had been written by then.
    QCOMPARE(said,
        (QStringList { QStringLiteral("Готово: %1 — подключите следующий терминал").arg(SimBench::imei(0)),
            QStringLiteral("Уже настроен: %1 — подключите следующий терминал").arg(SimBench::imei(1)),
            QStringLiteral("Не сохранил: %1 (Speed) — отложите его, подключите следующий терминал").arg(SimBench::imei(2)),
            QStringLiteral("Не настроен: %1 (no answer while writing IPPort; written 1 of 5: OwnerPhone) — отложите его, "
                           "подключите следующий терминал")
                .arg(SimBench::imei(3)),
            QStringLiteral("Готово: %1 — подключите следующий терминал").arg(SimBench::imei(4)) }));
    QCOMPARE(status.text(), QStringLiteral("Серийная настройка остановлена: терминалов 5"));
    // Two written, one already set and two failed add up to the five terminals in the table.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("countsLabel"))->text(),
        QStringLiteral("Записано: 2    Уже настроено: 1    С ошибкой: 2"));
    QVERIFY(start.isEnabled());
    // After the stop the link must be free for other work.
    QVERIFY(!link.busy());

    // Reading the file back shows that each journal record matches its table row field for field,
    // and that each terminal holds all values except those BatchBench expects it to lack.
    const ProvisionJournal::Contents read = ProvisionJournal::read(journal);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.records.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(read.records.at(i).fields(), row(table, i));
        QCOMPARE(BatchBench::differingKeys(sim.bench().parameters(i, sim)), BatchBench::keysNotHeld().at(i));
    }
}

// A string where Speed needs a number makes the profile invalid; no port is needed, because Start
// never becomes enabled.
void tst_ProvisionWindow::badProfileCannotStart()
{
    VirtualPump pump;
    Link link { pump };
    const QString profile = m_dir.filePath(QStringLiteral("bad.json"));
    QFile f(profile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"Speed": "fast"})");
    f.close();
    ProvisionWindow window(link, m_dir.filePath(QStringLiteral("backups")));
    window.chooseProfileFile = [&] { return profile; };
    window.findChild<QPushButton *>(QStringLiteral("profileButton"))->click();
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
    QVERIFY2(window.findChild<QLabel *>(QStringLiteral("profileLabel"))->text().startsWith("Профиль bad.json не подходит:\n"),
        qPrintable(window.findChild<QLabel *>(QStringLiteral("profileLabel"))->text()));
    // A rejected profile lists no values.
    QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("profileValues"))->rowCount(), 0);
}

// Three records are written straight into the journal, and then the window opens that file.
void tst_ProvisionWindow::journalOpenedLater()
{
    VirtualPump pump;
    Link link { pump };
    const QString path = m_dir.filePath(QStringLiteral("old.csv"));
    ProvisionJournal journal;
    QVERIFY(journal.open(path));
    ProvisionRecord written;
    written.time = QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);
    written.imei = SimBench::imei(0);
    written.result = ProvisionRecord::Result::Written;
    // The copy keeps the time and IMEI; only the result and its detail differ.
    ProvisionRecord failed = written;
    failed.result = ProvisionRecord::Result::NotKept;
    failed.detail = QStringLiteral("Speed, APN");
    QVERIFY(journal.append(written) && journal.append(failed) && journal.append(written));
    ProvisionWindow window(link, m_dir.filePath(QStringLiteral("backups")));
    window.chooseJournalFile = [&] { return path; };
    window.findChild<QPushButton *>(QStringLiteral("openJournalButton"))->click();
    auto &table = *window.findChild<QTableWidget *>(QStringLiteral("journalTable"));
    // The result column joins the result and its detail, as in "not kept: Speed, APN".
    QCOMPARE(column(table, 5), (QStringList { "written", "not kept: Speed, APN", "written" }));
    // NotKept is counted with the errors, which gives 2, 0 and 1 for the three records.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("countsLabel"))->text(),
        QStringLiteral("Записано: 2    Уже настроено: 0    С ошибкой: 1"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("Журнал открыт: терминалов 3"));
}

// QTEST_MAIN creates the application object that the window's widgets need.
QTEST_MAIN(tst_ProvisionWindow)
#include "tst_provisionwindow.moc"
