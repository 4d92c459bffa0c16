// taviron-screenshots: renders each page of the main window and each of the
// other windows against the built-in simulated terminal into PNG files, the
// way a user sees them, reports how long start-up took once the port was
// chosen, and checks that every window's frame lies inside the screen (with
// the frame a window manager would draw, so no window manager is needed).
#include "MainWindow.h"
#include "calibration/AdcCalibrationDialog.h"
#include "config/ProfileActions.h"
#include "firmware/FirmwareWindow.h"
#include "link/Link.h"
#include "link/QtPump.h"
#include "log/DebugWindow.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "settings/ScreenFit.h"
#include "settings/XmlStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    out << "screen " << rectText(screen) << "\n";

    QTemporaryDir settingsDir;
    QtPump pump;
    Link link(pump);
    XmlStore xml(settingsDir.filePath(QStringLiteral("tvConfigC.xml")));
    MainWindow window(link, xml);
    window.setPortOverride(QStringLiteral("sim"));

    // Start-up is timed from the moment the port dialog is confirmed.
    QElapsedTimer sinceConfirmed;
    window.hooks().setupDialog = [&](Port::Settings &, const QString &) {
        sinceConfirmed.start();
        return true;
    };
    window.hooks().askQuit = [](const QString &) { return true; };
    window.start();
    window.createWindows();
    if (window.terminateRequested()) {
        out << "the simulated terminal did not open\n";
        return 1;
    }
    window.show();
    QApplication::processEvents();
    out << "window shown after the port dialog: " << sinceConfirmed.elapsed() << " ms\n";
    window.connectToTerminal();
    out << "terminal answered after the port dialog: " << sinceConfirmed.elapsed() << " ms\n";

    int outside = 0;
    const auto save = [&](QWidget &shown, const QString &name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        const bool saved = shown.grab().save(file);
        out << (saved ? file : QStringLiteral("cannot write ") + file) << "\n";
        if (!ScreenFit::isOnScreen(shown)) {
            ++outside;
            out << "outside the screen: " << name << " frame " << rectText(ScreenFit::frameFor(shown, shown.geometry())) << "\n";
        }
        return saved;
    };
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pages"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        runFor(2500); // the mode command, and text from the modem or receiver
        if (!save(window, QStringLiteral("page%1").arg(page)))
            return 1;
    }

    // The configuration read, compared with a profile whose values are taken
    // into the page, and the backup the reading left.
    pages->setCurrentIndex(0);
    auto *profiles = window.findChild<ProfileActions *>();
    profiles->backupFolder = settingsDir.filePath(QStringLiteral("backups"));
    runFor(1000); // back in the main mode
    window.updateActions();
    window.findChild<QAction *>(QStringLiteral("readAction"))->trigger();
    const QString profile = settingsDir.filePath(QStringLiteral("profile.json"));
    QFile profileFile(profile);
    if (!profileFile.open(QIODevice::WriteOnly)
        || profileFile.write(R"({"Speed": 90, "APN": "m2m.example", "ActivationProp": {"sms": false}, "Timer": "00/00/30/00"})")
            < 0)
        return 1;
    profileFile.close();
    profiles->chooseOpenFile = [&](const QString &, const QString &) { return profile; };
    bool dialogSaved = true;
    profiles->runDialog = [&](QDialog &dialog) {
        dialog.show();
        runFor(300);
        dialogSaved = save(dialog, dialog.objectName()) && dialogSaved;
        if (auto *take = dialog.findChild<QPushButton *>(QStringLiteral("takeButton")))
            take->click();
        dialog.hide();
    };
    profiles->compareWithFile();
    profiles->showBackups();
    runFor(300);
    if (!dialogSaved || !save(window, QStringLiteral("page0-changed")))
        return 1;

    // The log window with the terminal's log switched on for a few seconds.
    window.findChild<QAction *>(QStringLiteral("logAction"))->trigger();
    auto *logWindow = window.findChild<LogWindow *>();
    logWindow->enableLog();
    runFor(5000);
    if (!save(*logWindow, QStringLiteral("log")))
        return 1;
    logWindow->hide();

    // The modal windows, shown without their modal loops: placing is the same.
    auto *messages = window.findChild<MessagesWindow *>();
    messages->fillList();
    QList<QPair<QWidget *, QString>> others { { messages, QStringLiteral("messages") },
        { window.findChild<DebugWindow *>(), QStringLiteral("debug") },
        { window.findChild<FirmwareWindow *>(), QStringLiteral("firmware") },
        { window.findChild<AdcCalibrationDialog *>(), QStringLiteral("adc") } };
    for (const auto &[shown, name] : others) {
        shown->show();
        runFor(300);
        if (!save(*shown, name))
            return 1;
        shown->hide();
    }
    window.close();
    if (outside > 0) {
        out << outside << " window(s) outside the screen\n";
        return 1;
    }
    out << "every window lies inside the screen\n";
    return 0;
}
