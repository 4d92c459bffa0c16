/*
 * Qt Test cases for LogWindow, the window that shows the terminal's log records. Each case builds
 * a Rig: a Link and a ScriptedPort joined over a VirtualPump, a MessageCatalogue, and an XmlStore
 * in a temporary folder, then creates the window from them. Log frames are injected at the port as
 * a two-byte little-endian record number plus optional text, so they pass through the link to the
 * window. The tests then read the view's text, the banners, the scroll bar, the saved settings and
 * what the port was sent.
 */
#include "ConnectLink.h"
#include "FileSizeLimit.h"
#include "OffscreenScreens.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "link/Commands.h"
#include "link/Link.h"
#include "log/LogFindBar.h"
#include "log/LogView.h"
#include "log/LogWindow.h"
#include "log/MessageCatalogue.h"
#include "settings/XmlStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// The main window rectangle handed to the log window. The log window is expected to open at its
// right edge, x = 100 + 913 = 1013, y = 50.
const QRect MainGeometry(100, 50, 913, 986);

struct Rig
{
    QTemporaryDir dir;
    VirtualPump pump;
    // Members are built top to bottom, so pump must be declared before the link and port that take
    // it.
    Link link { pump };
    ScriptedPort port { pump };
    MessageCatalogue messages;
    // The settings file lives in the temporary folder, so each Rig starts without saved placement.
    XmlStore store { dir.filePath("tvConfigC.xml") };
    // Counts calls of the restart callback passed in the Context. The lines rows expect one call
    // per CLEAR record, whether or not the clear box is checked.
    int restartTimerStarts = 0;
    std::unique_ptr<LogWindow> form;

    // headerFolder: the catalogue comes from "messages.h" there, as at
    // start-up; empty: from the four messages below.
    explicit Rig(const QString &headerFolder = {})
    {
        // loadText numbers the qualifying lines by position, so M_START is 0, CLEAR is 1, M_GSM is
        // 2 and M_NUM is 3. CLEAR's empty comment falls back to its name, and the trailing blank
        // after "Номер" is trimmed.
        if (headerFolder.isEmpty())
            messages.loadText("M_START, // Старт\nCLEAR, //\nM_GSM, // {AT+CSQ OK}\nM_NUM, // Номер \n");
        else
            messages.loadMessages(headerFolder);
        connectLink(link, port);
        create();
    }

    void create()
    {
        // The Context passes the link, catalogue and store, a restart callback that only counts,
        // and a fixed main-window rectangle. placementSavedInLogForm calls create again after
        // reset to read back the saved state.
        form = std::make_unique<LogWindow>(
            LogWindow::Context { link, messages, store, [this] { ++restartTimerStarts; }, [] { return MainGeometry; } });
    }

    // A log frame from the terminal, through the receiver.
    void frame(quint16 number, const QByteArray &data = {})
    {
        // The low byte goes first: record 1000 (0x03E8) is sent as E8 03, followed by the data.
        QByteArray payload;
        payload.append(char(number & 0xFF));
        payload.append(char(number >> 8));
        port.inject(terminalFrame(Commands::cmdLog, payload + data));
    }

    QStringList lines() const
    {
        const QString text = form->log()->toPlainText();
        // Without this check, splitting an empty text would give one empty line instead of none.
        return text.isEmpty() ? QStringList {} : text.split(QLatin1Char('\n'));
    }

    void click(const char *button) { QTest::mouseClick(form->findChild<QToolButton *>(button), Qt::LeftButton); }
    QCheckBox *autoScroll() const { return form->findChild<QCheckBox *>("autoScrollCheck"); }
    QCheckBox *clearOnRestart() const { return form->findChild<QCheckBox *>("clearOnRestartCheck"); }
    QFrame *logOffBanner() const { return form->findChild<QFrame *>("logOffBanner"); }
    QFrame *headerNotice() const { return form->findChild<QFrame *>("headerNotice"); }
    QString headerNoticeText() const { return form->findChild<QLabel *>("headerNoticeText")->text(); }
    LogFindBar *findBar() const { return form->findChild<LogFindBar *>("findBar"); }
};

struct Frame
{
    quint16 number;
    QByteArray data;
};
} // namespace

// Registers the list type so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<Frame>)

class tst_LogWindow : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void logOffBannerShown();
    void logOnOffCommands_data();
    void logOnOffCommands();
    void logOffBannerPlacement();
    void autoscrollOnePageDown();
    void noAutoscrollKeepsView();
    void showsBesideMainWindow();
    void placementSavedInLogForm();
    void destroyedWindowGetsNoFrames();
    void clearButton();
    void closeButton();
    void findWrapsAround();
    void saveLogAsUtf8();
    void saveButtonSaysOutcome_data();
    void saveButtonSaysOutcome();
    void headerProblemNotice_data();
    void headerProblemNotice();
    void chosenHeaderIsUsedAndStored();
};

// Line text is the catalogue text followed by the data, with CR LF shown as one space ("A\r\nB"
// becomes "НомерA B"). A number the catalogue lacks shows as "№n", plus ": data" when there is
// data. A CLEAR record with no data starts the restart timer once. With the box checked, it also
// empties the view and brings the banner back. "CLEARx", which has data, is an ordinary line.
void tst_LogWindow::lines_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<bool>("clearOnReboot");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("restarts");

    QTest::addColumn<bool>("bannerShown");

    QTest::newRow("lines in order") << QList<Frame> { { 0, "1" }, { 2, {} }, { 3, "A\r\nB" } } << true
                                    << QStringList { "Старт1", "{AT+CSQ OK}", "НомерA B" } << 0 << false;
    QTest::newRow("numbers the catalogue lacks shown as numbers")
        << QList<Frame> { { 0, {} }, { 4, "x\r\ny" }, { 1000, {} } } << true << QStringList { "Старт", "№4: x y", "№1000" } << 0
        << false;
    // An emptied view is not left blank: until records come the log is off.
    QTest::newRow("CLEAR with the box") << QList<Frame> { { 0, {} }, { 1, {} } } << true << QStringList {} << 1 << true;
    QTest::newRow("CLEAR without the box") << QList<Frame> { { 0, {} }, { 1, {} } } << false << QStringList { "Старт", "CLEAR" }
                                           << 1 << false;
    QTest::newRow("lines after CLEAR") << QList<Frame> { { 0, {} }, { 1, {} }, { 2, {} } } << true
                                       << QStringList { "{AT+CSQ OK}" } << 1 << false;
    QTest::newRow("CLEARx is an ordinary line")
        << QList<Frame> { { 0, {} }, { 1, "x" } } << true << QStringList { "Старт", "CLEARx" } << 0 << false;
}

void tst_LogWindow::lines()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(bool, clearOnReboot);
    QFETCH(QStringList, expected);
    QFETCH(int, restarts);
    QFETCH(bool, bannerShown);

    Rig rig;
    // The box is set before any frame arrives, because the CLEAR rows read it when the record
    // comes in.
    rig.clearOnRestart()->setChecked(clearOnReboot);
    for (const Frame &f : frames)
        rig.frame(f.number, f.data);
    QCOMPARE(rig.lines(), expected);
    QCOMPARE(rig.restartTimerStarts, restarts);
    QCOMPARE(!rig.logOffBanner()->isHidden(), bannerShown);
}

// The banner shows at start. The first record hides it, and the off button shows it again.
void tst_LogWindow::logOffBannerShown()
{
    Rig rig;
    QFrame *panel = rig.logOffBanner();
    QVERIFY(!panel->isHidden());
    // A frame that shows nothing (too short for a number) leaves the panel alone.
    rig.port.inject(terminalFrame(Commands::cmdLog, QByteArray(1, 42)));
    QVERIFY(rig.lines().isEmpty());
    QVERIFY(!panel->isHidden());
    // The first line hides it even though logging was never switched on here.
    rig.frame(0);
    QVERIFY(panel->isHidden());
    rig.click("disableLogButton");
    QVERIFY(!panel->isHidden());
    rig.frame(0);
    QVERIFY(panel->isHidden());
}

void tst_LogWindow::logOnOffCommands_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("answered");

    QTest::newRow("on, answered") << QByteArray("enableLogButton") << true << true;
    QTest::newRow("on, no answer") << QByteArray("enableLogButton") << true << false;
    QTest::newRow("off, answered") << QByteArray("disableLogButton") << false << true;
    QTest::newRow("off, no answer") << QByteArray("disableLogButton") << false << false;
}

// When answered, the scripted device replies to each write with a cmdLogOutput frame holding one
// zero byte, and the request is written once. Without an answer the link is expected to resend
// until it has written Link::MaxFrames frames. Either way the banner follows the requested state,
// hidden after on and shown after off.
void tst_LogWindow::logOnOffCommands()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, on);
    QFETCH(bool, answered);

    Rig rig;
    if (answered)
        rig.port.device = [&](const QByteArray &) { rig.port.reply(terminalFrame(Commands::cmdLogOutput, QByteArray(1, '\0'))); };
    // Start from the opposite panel state, so the click has to change it.
    if (on)
        rig.logOffBanner()->show();
    else
        rig.logOffBanner()->hide();
    rig.click(button.constData());

    const QByteArray request = programFrame(Commands::logOutput(on));
    QVERIFY(!rig.port.written.isEmpty());
    QCOMPARE(rig.port.written.first(), request);
    QCOMPARE(rig.port.written.size(), answered ? 1 : Link::MaxFrames);
    QCOMPARE(rig.logOffBanner()->isHidden(), on);
}

// The banner must stay 185x41, centred across the log view, with its top edge at the view's
// vertical middle. Both sizes are checked, so the banner must move on each resize.
void tst_LogWindow::logOffBannerPlacement()
{
    Rig rig;
    rig.form->resize(700, 500);
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    for (const QSize size : { QSize(700, 500), QSize(431, 377) }) {
        rig.form->resize(size);
        QCoreApplication::processEvents();
        const LogView *log = rig.form->log();
        const QFrame *panel = rig.logOffBanner();
        QCOMPARE(panel->size(), QSize(185, 41));
        QCOMPARE(panel->pos(), QPoint(log->width() / 2 - 185 / 2, log->height() / 2));
    }
}

// With the box off, 500 records leave the view at the top. With it on, each new record scrolls one
// page down instead of to the end: one record gives pageStep, two more give 3 * pageStep. The
// check on the maximum makes sure three page moves fit without clamping.
void tst_LogWindow::autoscrollOnePageDown()
{
    Rig rig;
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    rig.autoScroll()->setChecked(false);
    for (int i = 0; i < 500; ++i)
        rig.frame(0);
    QCoreApplication::processEvents();
    QScrollBar *bar = rig.form->log()->verticalScrollBar();
    bar->setValue(0);
    QVERIFY(bar->maximum() > 3 * bar->pageStep());

    rig.autoScroll()->setChecked(true);
    rig.frame(0);
    // The scroll is posted: nothing moves until the event loop runs.
    QCOMPARE(bar->value(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->pageStep());
    rig.frame(0);
    rig.frame(0);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 3 * bar->pageStep());
}

// With the box off, new records never move the scroll bar, not even when it sits at the maximum.
void tst_LogWindow::noAutoscrollKeepsView()
{
    Rig rig;
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    rig.autoScroll()->setChecked(false);
    for (int i = 0; i < 300; ++i)
        rig.frame(0);
    QCoreApplication::processEvents();
    QScrollBar *bar = rig.form->log()->verticalScrollBar();
    for (int at : { 0, 17, bar->maximum() }) {
        bar->setValue(at);
        for (int i = 0; i < 50; ++i)
            rig.frame(0);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), at);
    }
}

void tst_LogWindow::showsBesideMainWindow()
{
    Rig rig;
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    // The frame's top-left must sit at (913 + 100, 50). After a move while hidden, showing again
    // puts it back there, so the placement is applied on each show.
    QCOMPARE(rig.form->frameGeometry().topLeft(), QPoint(MainGeometry.x() + MainGeometry.width(), MainGeometry.y()));
    rig.form->hide();
    rig.form->move(5, 5);
    rig.form->show();
    QCOMPARE(rig.form->frameGeometry().topLeft(), QPoint(1013, 50));
}

void tst_LogWindow::placementSavedInLogForm()
{
    Rig rig;
    // The default size is 856x830. Destroying the window stores its geometry as
    // "left,top,right,bottom", with right = 30 + 600 = 630 and bottom = 40 + 450 = 490. The store
    // is read only after the window is gone.
    QCOMPARE(rig.form->size(), QSize(856, 830));
    rig.form->setGeometry(30, 40, 600, 450);
    rig.form.reset();
    rig.store.open();
    QCOMPARE(rig.store.readString("LogForm", "NormalPos"), QString("30,40,630,490"));
    rig.store.close();

    rig.create();
    QCOMPARE(rig.form->size(), QSize(600, 450));
    // The check boxes are not part of the saved state.
    QVERIFY(rig.autoScroll()->isChecked());
    QVERIFY(rig.clearOnRestart()->isChecked());
}

// Destroying the window must clear the link's onLogFrame, so a later frame has no target. It must
// still pass the link without a CRC error.
void tst_LogWindow::destroyedWindowGetsNoFrames()
{
    Rig rig;
    QVERIFY(rig.link.onLogFrame);
    rig.form.reset();
    QVERIFY(!rig.link.onLogFrame);
    rig.frame(0); // must not reach the destroyed window
    QCOMPARE(rig.link.CrcErrorCount, 0);
}

// After the clear button, the next record must be the only line, with no empty line before it.
void tst_LogWindow::clearButton()
{
    Rig rig;
    rig.frame(0);
    rig.frame(2);
    rig.click("clearButton");
    QCOMPARE(rig.lines(), QStringList {});
    rig.frame(3);
    QCOMPARE(rig.lines(), QStringList { "Номер" });
}

void tst_LogWindow::closeButton()
{
    Rig rig;
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    rig.click("closeButton");
    QVERIFY(!rig.form->isVisible());
    // Closing only hides: the window still takes the terminal's log.
    QVERIFY(rig.link.onLogFrame);
    rig.frame(0);
    QCOMPARE(rig.lines(), QStringList { "Старт" });
}

void tst_LogWindow::findWrapsAround()
{
    Rig rig;
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    rig.frame(0, "-a");
    rig.frame(2);
    rig.frame(0, "-b");
    QTest::keyClick(rig.form->log(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(rig.findBar()->isVisible());
    QLineEdit *edit = rig.findBar()->edit();
    edit->setText("Старт-");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(rig.form->log()->line(rig.form->log()->matchLine()), QString("Старт-a"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(rig.form->log()->line(rig.form->log()->matchLine()), QString("Старт-b"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(rig.form->log()->line(rig.form->log()->matchLine()), QString("Старт-a"));

    QTest::keyClicks(edit, "zz");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->styleSheet().contains("red"), true);
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!rig.findBar()->isVisible());
}

void tst_LogWindow::saveButtonSaysOutcome_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");

    // %1 is filled with the full path. A success reports the line count (2 records here). A
    // failure names the path followed by a colon and the reason.
    QTest::newRow("saved") << "log.txt"
                           << "Лог сохранён: %1 (строк: 2)";
    QTest::newRow("not saved") << "no/such/dir/log.txt"
                               << "Лог не сохранён в %1: ";
}

void tst_LogWindow::saveButtonSaysOutcome()
{
    QFETCH(QString, file);
    QFETCH(QString, said);

    Rig rig;
    rig.frame(0);
    rig.frame(2);
    const QString path = rig.dir.filePath(file);
    // Replacing chooseSaveFile avoids the file dialog and saves straight to the given path.
    rig.form->chooseSaveFile = [&] { return path; };
    auto *button = rig.form->findChild<QToolButton *>("saveButton");
    QVERIFY(button);
    QCOMPARE(button->text(), QString("Сохранить"));
    rig.click("saveButton");
    const QString note = rig.form->findChild<QLabel *>("saveNote")->text();
    QVERIFY2(note.startsWith(said.arg(path)), qPrintable(note));
    // The file must exist only when the save succeeded.
    QCOMPARE(QFile::exists(path), file == "log.txt");
}

// Each record is saved as one UTF-8 line ending in '\n'. A path in a missing folder must fail and
// set the error text.
void tst_LogWindow::saveLogAsUtf8()
{
    Rig rig;
    rig.frame(0, "\xC0");
    rig.frame(2);
    const QString path = rig.dir.filePath("log.txt");
    QString error;
    QVERIFY2(rig.form->saveLog(path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QString("СтартА\n{AT+CSQ OK}\n"));

    QVERIFY(!rig.form->saveLog(rig.dir.filePath("no/such/dir/log.txt"), &error));
    QVERIFY(!error.isEmpty());

    // On a full disk the save fails and the file saved before stays whole.
    rig.frame(3, "more");
    error.clear();
    {
        // The file size limit of 8 bytes lasts only for this block. The save must fail, and the
        // earlier file must keep all its old content.
        FileSizeLimit full(8);
        QVERIFY(full.isActive());
        QVERIFY(!rig.form->saveLog(path, &error));
    }
    QVERIFY(!error.isEmpty());
    QFile kept(path); // by its name again: a replaced file is a new one
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(kept.readAll()), QString("СтартА\n{AT+CSQ OK}\n"));
}

void tst_LogWindow::headerProblemNotice_data()
{
    QTest::addColumn<QString>("file"); // what "messages.h" is in the folder: none, dir or text
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "none"
                             << "не найден";
    QTest::newRow("unreadable") << "dir"
                                << "Не удалось прочитать";
    QTest::newRow("no message lines") << "text"
                                      << "нет ни одного сообщения";
}

// The folder holds either no messages.h, a directory named messages.h, or a header without any
// qualifying line. In each case the catalogue stays empty, and the notice gives the reason and the
// full path. Records still show by number, and the first record hides the log-off banner.
void tst_LogWindow::headerProblemNotice()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString folder = dir.filePath("headers");
    QVERIFY(QDir().mkpath(folder));
    if (file == "dir")
        QVERIFY(QDir(folder).mkdir("messages.h"));
    if (file == "text") {
        QFile header(folder + "/messages.h");
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write("// no message lines here\n#pragma once\n");
    }

    // The folder ends in '/' because it is joined to the file name as it stands.
    Rig rig(folder + QLatin1Char('/'));
    QCOMPARE(rig.messages.MessageCount, 0);
    // Said in the window, with the file that was tried.
    QVERIFY(!rig.headerNotice()->isHidden());
    QVERIFY2(rig.headerNoticeText().contains(says), qPrintable(rig.headerNoticeText()));
    QVERIFY2(rig.headerNoticeText().contains(folder + "/messages.h"), qPrintable(rig.headerNoticeText()));
    // The terminal's records still show, by number.
    rig.frame(5, "ab");
    rig.frame(0);
    QCOMPARE(rig.lines(), (QStringList { "№5: ab", "№0" }));
    QVERIFY(rig.logOffBanner()->isHidden());
}

// useMessagesFile rejects a file not named messages.h and keeps the notice up. A messages.h file
// is loaded, which hides the notice, so record 0 with data "1" shows as "a1". Its folder, ending
// in '/', is stored under Setup/MessagesPath.
void tst_LogWindow::chosenHeaderIsUsedAndStored()
{
    QTemporaryDir dir;
    Rig rig(dir.filePath("nowhere/"));
    QVERIFY(!rig.headerNotice()->isHidden());

    // Only a file named as the setting's prefix allows is taken.
    const QString other = dir.filePath("fw/other.h");
    QVERIFY(QDir().mkpath(dir.filePath("fw")));
    QFile wrong(other);
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    wrong.write("M_A, // a\n");
    wrong.close();
    QVERIFY(!rig.form->useMessagesFile(other));
    QVERIFY(rig.headerNoticeText().contains("messages.h"));
    QCOMPARE(rig.messages.MessageCount, 0);

    const QString header = dir.filePath("fw/messages.h");
    QVERIFY(QFile::copy(other, header));
    QVERIFY(rig.form->useMessagesFile(header));
    QVERIFY(rig.headerNotice()->isHidden());
    rig.frame(0, "1");
    QCOMPARE(rig.lines(), QStringList { "a1" });
    rig.store.open();
    QCOMPARE(rig.store.readString("Setup", "MessagesPath"), dir.filePath("fw/"));
    rig.store.close();
}

// A screen that holds the log window beside the main window.
TAVIRON_TEST_MAIN_ON_SCREENS(tst_LogWindow, QRect(0, 0, 2560, 1600))
#include "tst_logwindow.moc"
