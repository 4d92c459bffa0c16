/*
 * Drives FirmwareWindow as a user would, through its modal runSession, against a FakeBootDevice
 * behind a ScriptedPort on a VirtualPump. Rig wires the window's Bootloader to the pump clock,
 * records its errors, the link's status lines and the stop confirmations, and declines every image
 * question. execute() opens the window and, once it is visible, runs the test's clicks and checks
 * inside the session. A run started there completes within the session, and after success the
 * window closes itself. Tests then compare the frame codes the device received, the labels, the
 * progress bar and the runEnded summaries.
 */
#include "ConnectLink.h"
#include "FakeBootDevice.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "firmware/Bootloader.h"
#include "firmware/FirmwareWindow.h"
#include "link/Commands.h"
#include "link/Link.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using Answer = FakeBootDevice::Answer;

namespace {
// Short names for the boot command codes, used where frame codes are compared below.
constexpr int F0 = Commands::cmdBootBlock;
constexpr int F1 = Commands::cmdBootImageDone;
constexpr int F2 = Commands::cmdBootLeave;
constexpr int F3 = Commands::cmdBootEnter;
constexpr int SwitchCode = Commands::cmdBootloader;

// Four lines: a type 04 record with payload 0800, two 16-byte data records and the end record,
// giving 4 lines and 2 + 16 + 16 = 34 bytes.
const QByteArray Image = ":020000040800F2\n"
                         ":10010000214601360121470136007EFE09D2190140\n"
                         ":10011000214601360121470136007EFE09D2190130\n"
                         ":00000001FF\n";

// Runs fn once the dialog is on screen (its exec() may handle events before showing it).
void whenShown(QDialog *dialog, const std::function<void()> &fn)
{
    // Parented to the dialog, so the timer is destroyed with it even if the dialog is never shown.
    auto *timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog, [dialog, timer, fn] {
        // Ticks every 5 ms and does nothing until the dialog is visible.
        if (!dialog->isVisible())
            return;
        // The timer is queued for deletion before fn runs, so fn runs from the first visible tick.
        timer->deleteLater();
        fn();
    });
    timer->start(5);
}

// The firmware window on a link to a scripted bootloader, in virtual time.
struct Rig
{
    // Members are built in declaration order: the pump first, then the link and port on it, the
    // device on the port, and the window on the link.
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    FakeBootDevice device { port, pump };
    FirmwareWindow w { link };
    QTemporaryDir dir;
    QStringList errors;
    QStringList status;

    Rig()
    {
        connectLink(link, port);
        link.onTransferErrors = [this](const QString &text) { status.append(text); };
        // Times in the window's progress come from the pump clock, not wall time.
        w.bootloader().clock = [this] { return pump.now(); };
        w.bootloader().showError = [this](const QString &text) { errors.append(text); };
        // Every image question is answered No, which makes a gapped image count as declined.
        w.bootloader().ask = [](const QString &) { return false; };
        // Records each stop question and answers with stopAnswer, which a test sets before the
        // run.
        w.confirmStop = [this](const QString &text) {
            stopQuestions.append(text);
            return stopAnswer;
        };
    }

    QStringList stopQuestions;
    bool stopAnswer = false;

    QString file(const QByteArray &text)
    {
        // The fixed name means each call overwrites the same file.
        const QString path = dir.filePath(QStringLiteral("fw.hex"));
        QFile f(path);
        // If the file cannot be opened, the path is still returned, and the run then finds no file
        // or an old one.
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }

    // Opens the window through the firmware action and runs `inside` once it is shown.
    void execute(const std::function<void()> &inside)
    {
        whenShown(&w, [this, inside] {
            inside();
            // A failing QVERIFY returns from inside early, and the window is closed here so the
            // modal session does not wait forever. If it is still visible after passing checks,
            // the run in progress is left to close it.
            if (w.isVisible() && !QTest::currentTestFailed())
                return;
            w.close(); // a failed check must not leave the modal window waiting
        });
        w.runSession();
    }

    template <class T = QWidget> T *child(const char *name) const { return w.findChild<T *>(QLatin1String(name)); }
    QLineEdit *fileEdit() const { return child<QLineEdit>("fileEdit"); }
    QPushButton *startButton() const { return child<QPushButton>("startButton"); }
    QProgressBar *progressBar() const { return child<QProgressBar>("progressBar"); }
    // Assumes a QLabel of that name exists.
    QString label(const char *name) const { return child<QLabel>(name)->text(); }
    QFileDialog *fileDialog() const { return child<QFileDialog>("fileDialog"); }

    // The three ways a user closes the window: 0 the close box, 1 Esc, 2 "Выход".
    void closeBy(int how)
    {
        if (how == 0)
            w.close();
        else if (how == 1)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>("exitButton"), Qt::LeftButton);
    }

    QList<int> codes(qsizetype from = 0) const
    {
        QList<int> out;
        // The first byte of each body is read as unsigned, so codes above 127 stay positive; from
        // skips frames seen before a point the test recorded.
        for (const QByteArray &b : device.bodies().mid(from))
            out.append(static_cast<quint8>(b[0]));
        return out;
    }
};
} // namespace

class tst_FirmwareWindow : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void flashAndClose();
    void replyLostInEveryImageIsAFailure();
    void failedEntryKeepsButtonDisabled();
    void refusedImageCanBeRetried();
    void failedRunCanBeRetried();
    void closingDuringRunAsksFirst_data();
    void closingDuringRunAsksFirst();
    void closingSendsNothingToAnIntactTerminal_data();
    void closingSendsNothingToAnIntactTerminal();
    void runEndsWithASummary();
    void chooseFile();
};

void tst_FirmwareWindow::layout()
{
    Rig rig;
    QCOMPARE(rig.w.windowTitle(), QStringLiteral("Boot Loader"));
    // The window has a fixed size, and the checks below depend on it.
    QCOMPARE(rig.w.size(), QSize(469, 130));
    QCOMPARE(rig.label("fileLabel"), QStringLiteral("Файл прошивки:"));
    QCOMPARE(rig.label("progressTitle"), QStringLiteral("Процесс прошивки"));
    QCOMPARE(rig.startButton()->text(), QStringLiteral("Прошить"));
    QCOMPARE(rig.child<QPushButton>("exitButton")->text(), QStringLiteral("Выход"));
    QCOMPARE(rig.label("errorCountLabel"), QStringLiteral("Количество ошибок:0"));
    QVERIFY(rig.w.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // Every control fits the fixed client area and none covers another.
    rig.w.show();
    // Waits until the window is exposed so child geometries are laid out before being compared.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.w));
    QList<QWidget *> controls;
    for (const char *name : { "fileLabel", "fileEdit", "chooseFileButton", "progressTitle", "progressBar", "progressLabel",
             "startButton", "errorCountLabel", "exitButton" }) {
        // Each named control must exist; the name is the failure message.
        QVERIFY2(rig.child(name), name);
        controls << rig.child(name);
    }
    for (QWidget *c : controls) {
        // Each control lies within the client rect and overlaps no other.
        QVERIFY2(rig.w.rect().contains(c->geometry()), qPrintable(c->objectName()));
        for (QWidget *other : controls)
            QVERIFY(c == other || !c->geometry().intersects(other->geometry()));
    }
    rig.w.hide();
}

void tst_FirmwareWindow::flashAndClose()
{
    Rig rig;
    // The first block is accepted, and the second is NAKed once and sent again.
    rig.device.script[F0] = { Answer::Ok, Answer::Nak };
    rig.fileEdit()->setText(rig.file(Image));
    bool sentBeforeRun = true;
    // Starts true so the check after the session fails if inside never runs.
    rig.execute([&] {
        // Opening the window asks nothing of the terminal.
        sentBeforeRun = rig.link.BootloaderMode || !rig.device.frames.isEmpty();
        QVERIFY(rig.startButton()->isEnabled());
        QCOMPARE(rig.progressBar()->value(), 0);
        // The click starts the run inside the session; on success the window closes and runSession
        // returns.
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
    });
    QVERIFY(!sentBeforeRun);
    QVERIFY(!rig.link.BootloaderMode);
    QVERIFY(!rig.w.isVisible());
    // Four blocks, the second of them NAKed once and sent again.
    QCOMPARE(rig.codes(), (QList<int> { SwitchCode, F3, F0, F0, F0, F0, F0, F1, F2 }));
    QVERIFY(rig.errors.isEmpty());
    // The NAK does not reach the link's transfer counts, but the window counts it as one error.
    QCOMPARE(rig.status, QStringList { QStringLiteral("Ошибок передачи:0 CRC:0") });
    QCOMPARE(rig.label("errorCountLabel"), QStringLiteral("Количество ошибок:1"));
    // One step per line: the type 04 record, two data records and the end record.
    QCOMPARE(rig.progressBar()->maximum(), 4);
    QCOMPARE(rig.progressBar()->value(), 4);
    QCOMPARE(rig.label("progressLabel"), QStringLiteral("Передано 34 из 34 байт, осталось 0:00"));
}

void tst_FirmwareWindow::replyLostInEveryImageIsAFailure()
{
    // In each image the first block's reply is lost and its resend answered Ok, yet the image is
    // restarted on a new F3; after three images the window reports failure.
    Rig rig;
    // The first block is stored and only its reply lost, in each of the images.
    rig.device.script[F0] = { Answer::Lost, Answer::Ok, Answer::Lost, Answer::Ok, Answer::Lost, Answer::Ok };
    rig.fileEdit()->setText(rig.file(Image));
    rig.execute([&] {
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
        // The window stays for a new attempt.
        QVERIFY(rig.w.isVisible());
        QVERIFY(rig.startButton()->isEnabled());
        // Closing while no run is in progress asks no stop question and sends nothing.
        rig.w.close();
    });

    QCOMPARE(rig.errors,
        QStringList { QStringLiteral("Прошивка не загружена: ответ терминала на строку 1 потерян.\n"
                                     "Терминал остался в режиме загрузчика: загрузите прошивку снова") });
    // No image closed: F1 and F2 would let the terminal start a partial one.
    QCOMPARE(rig.codes(), (QList<int> { SwitchCode, F3, F0, F0, F3, F0, F0, F3, F0, F0 }));
    QVERIFY(!rig.w.isVisible());
    QVERIFY(rig.stopQuestions.isEmpty());
    // The label still shows the third of three attempts, with no bytes counted.
    QCOMPARE(rig.label("progressLabel"), QStringLiteral("Образ заново (3 из 3): Передано 0 из 34 байт"));
}

void tst_FirmwareWindow::failedEntryKeepsButtonDisabled()
{
    Rig rig;
    // The entry is refused once.
    rig.device.script[F3] = { Answer::Refuse };
    const QString path = rig.file(Image);
    rig.fileEdit()->setText(path);
    rig.execute([&] {
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
        QCOMPARE(rig.errors, QStringList { QStringLiteral("Ошибка перехода в режим bootloaderа!") });
        QVERIFY(rig.w.isVisible());
        // Start stays disabled after a failed entry, until the window is reopened.
        QVERIFY(!rig.startButton()->isEnabled());
        // Leaving through Exit is what sends the F2 seen below.
        QTest::mouseClick(rig.child<QPushButton>("exitButton"), Qt::LeftButton);
    });
    QVERIFY(!rig.w.isVisible());
    // The bootloader never started an image: it is told to leave, back to the firmware.
    QCOMPARE(rig.codes(), (QList<int> { SwitchCode, F3, F2 }));

    // Reopening through the action enables the button again; the path is kept.
    const qsizetype before = rig.device.frames.size();
    // Reopening in a new session re-enables Start and keeps the path.
    rig.execute([&] {
        QVERIFY(rig.startButton()->isEnabled());
        QCOMPARE(rig.fileEdit()->text(), path);
        rig.w.close();
    });
    // codes(before) skips the frames of the first session, and the reopened window sends none.
    QCOMPARE(rig.codes(before), QList<int> {});
    QVERIFY(!rig.link.BootloaderMode);
}

void tst_FirmwareWindow::refusedImageCanBeRetried()
{
    Rig rig;
    rig.fileEdit()->setText(rig.file(":10010000214601360121470136007EFE09D2XX0140\n"));
    rig.execute([&] {
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
        QCOMPARE(rig.errors.size(), 1);
        QVERIFY(rig.errors[0].contains(QStringLiteral("Строка 1")));
        // Nothing reached the terminal, not even the bootloader request.
        QVERIFY(rig.device.frames.isEmpty());
        QVERIFY(rig.w.isVisible());
        QVERIFY(rig.startButton()->isEnabled());
        // A good file in the same window starts a full run, which closes the window on success.
        rig.fileEdit()->setText(rig.file(Image));
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
    });
    QVERIFY(!rig.w.isVisible());
    QCOMPARE(rig.codes(), (QList<int> { SwitchCode, F3, F0, F0, F0, F0, F1, F2 }));
}

void tst_FirmwareWindow::failedRunCanBeRetried()
{
    Rig rig;
    // Every attempt at a block is refused, so the first run fails on its first block.
    rig.device.script[F0] = QList<Answer>(Bootloader::BlockAttempts, Answer::Refuse);
    rig.fileEdit()->setText(rig.file(Image));
    QStringList summaries;
    QObject::connect(&rig.w, &FirmwareWindow::runEnded, [&](const QString &text, bool) { summaries << text; });
    rig.execute([&] {
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
        QVERIFY(rig.w.isVisible());
        // After the failure the link still marks the terminal as in its bootloader.
        QVERIFY(rig.link.BootloaderMode);
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
    });
    // The terminal waited in its bootloader: the second run enters it again
    // without asking for it, and loads the image.
    QCOMPARE(rig.codes().count(SwitchCode), 1);
    // The bootloader request goes out once and F3 twice: the retry skips the request.
    QCOMPARE(rig.codes().count(F3), 2);
    QCOMPARE(rig.codes().mid(rig.codes().size() - 2), (QList<int> { F1, F2 }));
    // The device ends with the 0800 payload followed by the bytes of both data records.
    QCOMPARE(rig.device.image, QByteArray::fromHex("0800214601360121470136007EFE09D21901214601360121470136007EFE09D21901"));
    // The first summary counts 0 of 4 lines sent.
    QCOMPARE(summaries.value(0),
        QStringLiteral("Ошибка прошивки: блок не принят, передано 0 из 4 строк. Терминал остался в режиме загрузчика: "
                       "загрузите прошивку снова"));
    QCOMPARE(summaries.value(1), QStringLiteral("Прошивка загружена: 4 строки, ошибок 0"));
}

void tst_FirmwareWindow::closingDuringRunAsksFirst_data()
{
    QTest::addColumn<int>("how"); // 0 the close box, 1 Esc, 2 "Выход"
    QTest::addColumn<bool>("answer");
    // Six rows: each of the three ways to close, answered No and Yes.
    for (const auto &[how, name] : { std::pair { 0, "close box" }, { 1, "Esc" }, { 2, "Выход" } }) {
        QTest::addRow("%s, no", name) << how << false;
        QTest::addRow("%s, yes", name) << how << true;
    }
}

void tst_FirmwareWindow::closingDuringRunAsksFirst()
{
    QFETCH(int, how);
    QFETCH(bool, answer);
    Rig rig;
    rig.stopAnswer = answer;
    rig.fileEdit()->setText(rig.file(Image));
    QStringList summaries;
    QObject::connect(&rig.w, &FirmwareWindow::runEnded, [&](const QString &text, bool) { summaries << text; });
    // When the second F0 frame goes out, the close comes 1 ms later, while that line waits for its
    // reply.
    rig.device.onFrame = [&](const FakeBootDevice::Frame &f) {
        if (static_cast<quint8>(f.body[0]) == F0 && rig.device.count(F0) == 2)
            rig.pump.schedule(1, [&] { rig.closeBy(how); });
    };
    rig.execute([&] { QTest::mouseClick(rig.startButton(), Qt::LeftButton); });
    // Exactly one stop question, whichever way the window is closed.
    QCOMPARE(rig.stopQuestions, QStringList { QStringLiteral("Прервать загрузку? Терминал останется без рабочей прошивки") });
    // The window is gone whatever the answer.
    QVERIFY(!rig.w.isVisible());
    if (answer) {
        // Stopped after the line in progress; the image is not closed.
        QCOMPARE(rig.codes(), (QList<int> { SwitchCode, F3, F0, F0 }));
        QCOMPARE(summaries,
            QStringList { QStringLiteral("Прошивка остановлена: передано 2 из 4 строк. Терминал остался в режиме загрузчика: "
                                         "загрузите прошивку снова") });
    } else {
        // Declining lets the run finish, and the window then closes itself after success.
        QCOMPARE(rig.codes(), (QList<int> { SwitchCode, F3, F0, F0, F0, F0, F1, F2 }));
        QCOMPARE(summaries, QStringList { QStringLiteral("Прошивка загружена: 4 строки, ошибок 0") });
    }
}

void tst_FirmwareWindow::closingSendsNothingToAnIntactTerminal_data()
{
    QTest::addColumn<int>("how"); // 0 the close box, 1 Esc, 2 "Выход"
    QTest::addColumn<QByteArray>("image"); // of a run first; empty: none
    QTest::addColumn<QList<int>>("sent");

    const QByteArray refused = ":10010000214601360121470136007EFE09D2XX0140\n";
    // Data at 0x0100 and then 0x0200 leaves a gap, so a question is asked and Rig declines it.
    const QByteArray gapped = ":10010000214601360121470136007EFE09D2190140\n:10020000214601360121470136007EFE09D2190130\n";
    for (const auto &[how, name] : { std::pair { 0, "close box" }, { 1, "Esc" }, { 2, "Выход" } }) {
        // With an empty image Start is never clicked, so the window is closed before any run.
        QTest::addRow("%s before a run", name) << how << QByteArray() << QList<int> {};
        QTest::addRow("%s after a refused image", name) << how << refused << QList<int> {};
        QTest::addRow("%s after a declined image", name) << how << gapped << QList<int> {};
    }
}

void tst_FirmwareWindow::closingSendsNothingToAnIntactTerminal()
{
    QFETCH(int, how);
    QFETCH(QByteArray, image);
    QFETCH(QList<int>, sent);
    Rig rig;
    rig.fileEdit()->setText(rig.file(image));
    rig.execute([&] {
        if (!image.isEmpty())
            QTest::mouseClick(rig.startButton(), Qt::LeftButton);
        rig.closeBy(how);
    });
    QVERIFY(!rig.w.isVisible());
    QVERIFY(!rig.link.BootloaderMode);
    QVERIFY(rig.stopQuestions.isEmpty());
    // No row sends anything, and no row asks to stop or leaves BootloaderMode set.
    QCOMPARE(rig.codes(), sent);
}

void tst_FirmwareWindow::runEndsWithASummary()
{
    Rig rig;
    QStringList summaries;
    QList<bool> succeeded;
    QObject::connect(&rig.w, &FirmwareWindow::runEnded, [&](const QString &text, bool ok) {
        summaries << text;
        succeeded << ok;
    });
    // One NAK gives "ошибок 1" in the summary of an otherwise successful run.
    rig.device.script[F0] = { Answer::Ok, Answer::Nak };
    rig.fileEdit()->setText(rig.file(Image));
    rig.execute([&] { QTest::mouseClick(rig.startButton(), Qt::LeftButton); });
    QCOMPARE(summaries, QStringList { QStringLiteral("Прошивка загружена: 4 строки, ошибок 1") });
    QCOMPARE(succeeded, QList<bool> { true });

    // The second session in the same window has its entry refused.
    rig.device.script[F3] = { Answer::Refuse };
    rig.execute([&] {
        QTest::mouseClick(rig.startButton(), Qt::LeftButton);
        // Closes the window after the failed entry, because a failure keeps it open.
        rig.w.close();
    });
    // The summary of a failed entry is reported with ok false.
    QCOMPARE(summaries.value(1), QStringLiteral("Ошибка перехода в режим bootloaderа"));
    QCOMPARE(succeeded.value(1), false);
}

void tst_FirmwareWindow::chooseFile()
{
    Rig rig;
    const QString path = rig.file(Image);
    rig.fileEdit()->setText(QStringLiteral("old.hex"));
    // A non-native dialog keeps its child widgets findable and its visibility visible to
    // whenShown.
    rig.fileDialog()->setOption(QFileDialog::DontUseNativeDialog);

    // Rejecting the dialog leaves the old path in the field.
    whenShown(rig.fileDialog(), [&] { rig.fileDialog()->reject(); });
    rig.w.chooseFile();
    QCOMPARE(rig.fileEdit()->text(), QStringLiteral("old.hex"));

    whenShown(rig.fileDialog(), [&] {
        // The file name field of Qt's own file dialog.
        auto *name = rig.fileDialog()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // Return accepts the dialog with the typed path.
        QTest::keyClick(name, Qt::Key_Return);
    });
    rig.w.chooseFile();
    QCOMPARE(rig.fileEdit()->text(), path);
}

QTEST_MAIN(tst_FirmwareWindow)
#include "tst_firmwarewindow.moc"
