// The main window's status bar: texts cut only between words, the word on how
// the last operation ended, status tips that hide nothing, and the port
// button offered while the port is closed.
#include "MainFixture.h"

#include "app/ElidedLabel.h"
#include "app/MainStatusBar.h"
#include "app/MessageHistory.h"
#include "app/StatusLamp.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
const QString Ellipsis = QStringLiteral("…");

// Runs a local event loop for ms milliseconds. Queued signals, short timers and layout changes
// then land before the checks, which a single processEvents call would not wait for.
void idle(int ms = 20)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

class tst_StatusBar : public QObject
{
    Q_OBJECT
private slots:
    void elidedBetweenWords_data();
    void elidedBetweenWords();
    void lostPortNote();
    void outcomeAndTips();
    void panelsSideBySide();
    void configurationOutcomes_data();
    void configurationOutcomes();
    void recentMessagesInFull();
    void oneOperationAtATime();
};

// At 400 px the short text fits and must come back unchanged. The lost-port text must be cut at
// 210 and at 90. The path has no space at all, so it can only lose its middle.
void tst_StatusBar::elidedBetweenWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const QString lost = QStringLiteral("Порт /dev/pts/2 отключён: Порт /dev/pts/2 пропал: устройство отключено");
    QTest::newRow("fits") << QStringLiteral("Порт COM3 снова открыт") << 400;
    QTest::newRow("lost port in the firmware panel") << lost << 210;
    QTest::newRow("narrow") << lost << 90;
    QTest::newRow("one long word") << QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3-if00-port0") << 150;
}

void tst_StatusBar::elidedBetweenWords()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    const QFontMetrics metrics(QApplication::font());
    const QString shown = ElidedLabel::elided(text, metrics, width);
    // Whatever was cut, the result never exceeds the width it was given.
    QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
    if (metrics.horizontalAdvance(text) <= width) {
        QCOMPARE(shown, text);
        return;
    }
    QVERIFY2(shown.contains(Ellipsis), qPrintable(shown));
    if (!text.contains(QLatin1Char(' ')))
        return; // a single word can only lose its middle
    // Whole words of the text, then the ellipsis: never a word cut in two.
    QVERIFY2(shown.endsWith(Ellipsis), qPrintable(shown));
    // kept followed by a space must begin the original text, so the cut falls right before a
    // space. For example, keeping "Порт /dev/pts/2" passes, because the text goes on with "
    // отключён…", while "Порт /dev/pt" would fail.
    const QString kept = shown.chopped(Ellipsis.size());
    QVERIFY2(text.startsWith(kept + QLatin1Char(' ')), qPrintable(shown));
}

void tst_StatusBar::lostPortNote()
{
    MainFixture f;
    // The port chosen at start-up is /dev/pts/2, and both notes below quote that name.
    f.dialogAnswer = [](Port::Settings &s, int) {
        s.name = QStringLiteral("/dev/pts/2");
        return true;
    };
    MainWindow &w = f.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto &note = f.part<QLabel>(QStringLiteral("firmwareLabel"));
    const auto &button = f.part<QToolButton>(QStringLiteral("portButton"));
    // While the port is open the port button stays hidden.
    idle();
    QVERIFY(!button.isVisible());

    // The device disappears under the open port, as when a cable is pulled.
    f.port().vanish();
    idle();
    QCOMPARE(note.text(), QStringLiteral("Порт /dev/pts/2 отключён"));
    // The label shows only the short note; the tooltip keeps the underlying reason.
    QVERIFY(note.toolTip().contains(QStringLiteral("device removed")));
    // The way back is offered on every page.
    QVERIFY(button.isVisible());
    // The button triggers the same portAction as the menu, so reopening follows one path.
    QCOMPARE(button.defaultAction(), &f.action(QStringLiteral("portAction")));
    QVERIFY(f.action(QStringLiteral("portAction")).isEnabled());
    QVERIFY(f.part<MainStatusBar>().outcome().contains(QStringLiteral("Порт…")));

    // However the port opens again, the note follows it.
    QVERIFY(f.port().open());
    idle();
    QCOMPARE(note.text(), QStringLiteral("Порт /dev/pts/2 снова открыт"));
    QVERIFY(!button.isVisible());
    QVERIFY(f.part<StatusLamp>(QStringLiteral("portLamp")).isLit());
}

void tst_StatusBar::outcomeAndTips()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto &bar = f.part<MainStatusBar>();
    const auto &outcome = f.part<QLabel>(QStringLiteral("outcomeLabel"));
    // Start-up's exchange with the terminal ends with a word too.
    QVERIFY2(bar.outcome().startsWith(QStringLiteral("Терминал на связи, порт ")), qPrintable(bar.outcome()));
    bar.showOutcome(QStringLiteral("Конфигурация записана"));
    QCOMPARE(outcome.text(), QStringLiteral("Конфигурация записана"));

    // A tip takes the outcome's place while the pointer rests, and hides nothing.
    QStatusTipEvent tip(QStringLiteral("Очистить таблицу"));
    // The tip is delivered as Qt delivers it while the pointer rests on an item with a status tip;
    // the outcome label shows it in place of the outcome.
    QCoreApplication::sendEvent(&w, &tip);
    QCOMPARE(outcome.text(), tip.tip());
    // The lamps and the error counter stay visible under a tip; the outcome label shows the tip
    // itself.
    for (const char *name : { "portLamp", "transmitLamp", "receiveLamp", "transferErrorsLabel" })
        QVERIFY2(f.part<QWidget>(QString::fromLatin1(name)).isVisible(), name);
    // Empty panels take no room: no firmware text yet, the bar idle.
    QVERIFY(!f.part<QWidget>(QStringLiteral("firmwareLabel")).isVisible());
    QVERIFY(!f.part<QWidget>(QStringLiteral("progressBar")).isVisible());
    // The extra parentheses keep this a variable rather than a function declaration. An empty tip,
    // as sent when the pointer leaves, brings back the last outcome.
    QStatusTipEvent gone((QString()));
    QCoreApplication::sendEvent(&w, &gone);
    QCOMPARE(outcome.text(), QStringLiteral("Конфигурация записана"));
}

void tst_StatusBar::panelsSideBySide()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString version = QStringLiteral("TAV-FW 3.4.17 (12.03.2026)");
    f.part<MainStatusBar>().showFirmwareVersion(version);
    f.part<MainStatusBar>().progressBar()->setValue(40);
    f.part<MainStatusBar>().showOutcome(QStringLiteral("Чтение конфигурации: 17 из 38"));
    // Layout is applied through events, so geometry is read only after they run.
    QCoreApplication::processEvents();
    // Left to right, none over another.
    QWidget *previous = nullptr;
    // Every panel is checked to start right of the previous one's right edge, which gives both
    // this order and no overlap. previous ends as the progress bar.
    for (const char *name : { "portLamp", "transmitLamp", "receiveLamp", "firmwareLabel", "transferErrorsLabel", "outcomeLabel",
             "historyButton", "progressBar" }) {
        QWidget &panel = f.part<QWidget>(QString::fromLatin1(name));
        QVERIFY2(panel.isVisible(), name);
        if (previous)
            QVERIFY2(panel.x() > previous->geometry().right(), name);
        previous = &panel;
    }
    // The firmware panel is as wide as its text; the words get the rest, whole.
    const QWidget &firmware = f.part<QWidget>(QStringLiteral("firmwareLabel"));
    // The firmware panel is narrower than 210 px, yet still wide enough for the whole version
    // text.
    QVERIFY2(firmware.width() < 210, qPrintable(QString::number(firmware.width())));
    QVERIFY(firmware.width() >= firmware.fontMetrics().horizontalAdvance(version));
    // The transfer error counter keeps a fixed width of 190 px.
    QCOMPARE(f.part<QWidget>(QStringLiteral("transferErrorsLabel")).width(), 190);
    // The last panel, the progress bar, still ends inside the window.
    QVERIFY(previous->geometry().right() < w.width());

    // Idle, with no firmware text: an outcome as long as a reading's with
    // its backup shows whole.
    f.part<MainStatusBar>().showFirmwareVersion({});
    f.part<MainStatusBar>().progressBar()->setValue(0);
    for (const QString &said : { QStringLiteral("Конфигурация прочитана; резервная копия сохранена"),
             QStringLiteral("Терминал не ответил: прочитано 15 из 38 значений"),
             QStringLiteral("Прошивка загружена: 1025 строк, ошибок 0, за 3 мин 12 с") }) {
        f.part<MainStatusBar>().showOutcome(said);
        QCoreApplication::processEvents();
        QVERIFY(!firmware.isVisible());
        QVERIFY(!f.part<QWidget>(QStringLiteral("progressBar")).isVisible());
        const QWidget &outcome = f.part<QWidget>(QStringLiteral("outcomeLabel"));
        // The outcome's content area must be at least as wide as the whole text, so none of these
        // three long outcomes is elided.
        QVERIFY2(outcome.contentsRect().width() >= outcome.fontMetrics().horizontalAdvance(said),
            qPrintable(QStringLiteral("%1 for %2").arg(outcome.width()).arg(outcome.fontMetrics().horizontalAdvance(said))));
    }
}

void tst_StatusBar::configurationOutcomes_data()
{
    QTest::addColumn<QString>("action");
    // answers (keeping what is written), silent, refuses every request,
    // forgets (acknowledges writes, reads give 0), deaf after writing (reads
    // unanswered once something was written)
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("said");
    // A suffix after ':' in the action changes only the set-up, as the slot shows: ":fresh" skips
    // the stored Speed, ":bad" and ":bads" type bad values.
    QTest::newRow("read") << "readAction"
                          << "answers"
                          << "Конфигурация прочитана";
    QTest::newRow("read, silent terminal") << "readAction"
                                           << "silent"
                                           << "Терминал не ответил: конфигурация не прочитана";
    QTest::newRow("read, refusing terminal") << "readAction"
                                             << "refuses"
                                             << "Терминал отказал 11 раз: конфигурация не прочитана";
    QTest::newRow("write") << "writeAction"
                           << "answers"
                           << "Конфигурация записана и проверена";
    QTest::newRow("write, a value not kept") << "writeAction"
                                             << "forgets"
                                             << "Терминал не сохранил: Скорость (км/ч) (записано 90, прочитано 0)";
    QTest::newRow("write, reading back unanswered") << "writeAction"
                                                    << "deaf after writing"
                                                    << "Запись выполнена, проверка не удалась: терминал не ответил";
    QTest::newRow("write, silent terminal") << "writeAction"
                                            << "silent"
                                            << "Терминал не ответил: конфигурация не записана";
    QTest::newRow("write, refusing terminal") << "writeAction"
                                              << "refuses"
                                              << "Терминал отказал 11 раз: конфигурация не записана";
    // Only the prefix is fixed here; the rest depends on the rejected value.
    QTest::newRow("write, a value out of range") << "writeAction:bad"
                                                 << "answers"
                                                 << "Ошибка записи: ";
    QTest::newRow("write, several values out of range") << "writeAction:bads"
                                                        << "answers"
                                                        << "Ошибка записи: 2 значения не подходят: ";
    // With no stored Speed and nothing typed, there is nothing to send.
    QTest::newRow("write, no value known") << "writeAction:fresh"
                                           << "answers"
                                           << "Нечего записывать: ни одно значение не прочитано, не загружено и не введено";
    QTest::newRow("save to the settings file") << "saveAction"
                                               << "answers"
                                               << "Конфигурация сохранена в файл настроек";
    QTest::newRow("load from the settings file") << "loadAction"
                                                 << "answers"
                                                 << "Конфигурация прочитана из файла настроек";
    QTest::newRow("load, nothing saved") << "loadAction:fresh"
                                         << "answers"
                                         << "Ошибка чтения файла настроек: В файле настроек нет сохранённой конфигурации";
}

void tst_StatusBar::configurationOutcomes()
{
    QFETCH(QString, action);
    QFETCH(QString, terminal);
    QFETCH(QString, said);
    // A ":fresh" action starts with no stored configuration at all.
    const bool fresh = action.endsWith(QStringLiteral(":fresh"));
    MainFixture f;
    if (!fresh)
        f.writeSetting("Params", "Speed", "90");
    MainWindow &w = f.start();
    // Actions are enabled from the current state before one is triggered.
    w.updateActions();
    QStringList boxes;
    f.part<ConfigActions>().showError = [&](const QString &text) { boxes << text; };
    // A terminal that answers every request with its code and a 0 (a read
    // with what was written, if it keeps it), or with a negative reply.
    QHash<quint8, QByteArray> kept;
    bool written = false;
    // The device sees each frame the program writes. Byte 4 holds the request code and the payload
    // runs from byte 6 up to the last byte, which is why shorter frames are ignored.
    f.port().device = [&](const QByteArray &frame) {
        if (terminal == QLatin1String("silent") || frame.size() < 6)
            return;
        // A refusing terminal answers every request with 0xFF; otherwise the request's own code
        // comes back.
        const quint8 code = terminal == QLatin1String("refuses") ? 0xFF : static_cast<quint8>(frame[4]);
        // Codes below 0x80 are reads; all others are writes.
        const bool read = code < 0x80;
        // Once anything has been written, this terminal leaves every read unanswered, so the check
        // that reads back after a write gets nothing.
        if (read && written && terminal == QLatin1String("deaf after writing"))
            return;
        written = written || !read;
        // Only an answering terminal keeps written values, filed under the write code minus 127.
        // For example, a write with code 133 is filed under 6, and a later read with code 6 gets
        // that payload. A forgetting terminal keeps nothing, so its reads return a single zero
        // byte.
        if (!read && terminal == QLatin1String("answers"))
            kept.insert(quint8(code - 127), frame.mid(6, frame.size() - 7));
        f.port().reply(terminalFrame(code, kept.value(code, QByteArray(1, '\0'))));
    };
    if (action.endsWith(QStringLiteral(":bad")) || action.endsWith(QStringLiteral(":bads")))
        f.type({ QStringLiteral("server"), 0 }, QStringLiteral("999.1.2.3"));
    if (action.endsWith(QStringLiteral(":bads")))
        f.type({ QStringLiteral("server"), 1 }, QStringLiteral("65536"));
    // The part before ':' is the action's object name; "writeAction:bad" triggers writeAction.
    f.action(action.section(QLatin1Char(':'), 0, 0)).trigger();
    const QString outcome = f.part<MainStatusBar>().outcome();
    QVERIFY2(outcome.startsWith(said), qPrintable(outcome));
    // A failure has its box as before; the bar only sums it up.
    QCOMPARE(boxes.isEmpty(), !said.startsWith(QStringLiteral("Ошибка")));
}

void tst_StatusBar::recentMessagesInFull()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto &bar = f.part<MainStatusBar>();
    const QString path = QStringLiteral("/home/engineer/.local/share/taviron/backups/861234567890123/2026-12-13T05-00-00Z.json");
    bar.showOutcome(QStringLiteral("Профиль сохранён: ") + path);
    bar.showOutcome(QStringLiteral("Конфигурация записана"));
    // A click on the words shows them all, each whole, to read and copy.
    QTest::mouseClick(&f.part<QLabel>(QStringLiteral("outcomeLabel")), Qt::LeftButton);
    QVERIFY(bar.history()->isVisible());
    const QStringList lines = bar.history()->text().split(QLatin1Char('\n'));
    // At least three lines: the start-up outcome and the two shown here.
    QVERIFY2(lines.size() >= 3, qPrintable(bar.history()->text()));
    // The next-to-last line ends with the full path, not cut as in the bar.
    QVERIFY2(lines.at(lines.size() - 2).endsWith(QStringLiteral("Профиль сохранён: ") + path), qPrintable(lines.join('|')));
    QVERIFY(lines.last().endsWith(QStringLiteral("Конфигурация записана")));
    // The same keys must stay the window's inside the terminal view; see the last row of
    // controlKeysGoToTheTerminal.
    QVERIFY(f.action(QStringLiteral("historyAction")).shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
}

void tst_StatusBar::oneOperationAtATime()
{
    MainFixture f;
    MainWindow &w = f.start();
    w.createWindows();
    w.updateActions();
    // What the window offers while the terminal is being read.
    QStringList said;
    QMap<QString, bool> enabledDuring;
    // Records the label text and whether each control is enabled. It is called from the device
    // callback, so it sees the window in the middle of the read.
    const auto look = [&] {
        w.updateActions();
        said << f.part<QLabel>(QStringLiteral("outcomeLabel")).text();
        for (const char *name : { "readAction", "writeAction", "firmwareAction", "portAction", "compareAction" })
            enabledDuring[QString::fromLatin1(name)] = f.action(QString::fromLatin1(name)).isEnabled();
        enabledDuring[QStringLiteral("tabs")] = f.pages().tabBar()->isEnabled();
        enabledDuring[QStringLiteral("start")] = f.part<QPushButton>(QStringLiteral("startButton")).isEnabled();
        enabledDuring[QStringLiteral("inputs")] = f.part<QPushButton>(QStringLiteral("readInputsButton")).isEnabled();
        enabledDuring[QStringLiteral("fuel table")] = f.part<QAction>(QStringLiteral("readTableAction")).isEnabled();
        enabledDuring[QStringLiteral("log on")] = f.part<QToolButton>(QStringLiteral("enableLogButton")).isEnabled();
    };
    int frames = 0;
    f.port().device = [&](const QByteArray &frame) {
        if (frame.size() < 6)
            return;
        // The tenth request falls while the read is still running, so look() sees its state
        // mid-read.
        if (++frames == 10)
            look();
        // Each request is answered with its own code and a zero byte, so the read runs to the end.
        f.port().reply(terminalFrame(static_cast<quint8>(frame[4]), QByteArray(1, '\0')));
    };
    f.action(QStringLiteral("readAction")).trigger();
    // More than ten frames means the read went on after look() ran, so the sample was not taken at
    // its end.
    QVERIFY(frames > 10);
    for (auto it = enabledDuring.cbegin(); it != enabledDuring.cend(); ++it)
        QVERIFY2(!it.value(), qPrintable(it.key() + QStringLiteral(" enabled during the reading")));
    // The first sampled text is the progress, e.g. "Чтение конфигурации: 9 из N", where N is the
    // number of values in the read order.
    QVERIFY2(QRegularExpression(QStringLiteral("^Чтение конфигурации: \\d+ из %1$").arg(ConfigTable::readOrder().size()))
                 .match(said.value(0))
                 .hasMatch(),
        qPrintable(said.value(0)));
    // Free again as soon as it ended, and the word says how.
    QVERIFY(f.action(QStringLiteral("firmwareAction")).isEnabled());
    QVERIFY(f.pages().tabBar()->isEnabled());
    QVERIFY(f.part<QPushButton>(QStringLiteral("startButton")).isEnabled());
    QVERIFY(f.part<QToolButton>(QStringLiteral("enableLogButton")).isEnabled());
    QVERIFY2(f.part<MainStatusBar>().outcome().startsWith(QStringLiteral("Конфигурация прочитана")),
        qPrintable(f.part<MainStatusBar>().outcome()));
    // Once the read is done, the label shows the final outcome and no progress is left behind.
    QCOMPARE(f.part<QLabel>(QStringLiteral("outcomeLabel")).text(), f.part<MainStatusBar>().outcome());
}

QTEST_MAIN(tst_StatusBar)
#include "tst_statusbar.moc"
