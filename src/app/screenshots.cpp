// taviron-screenshots: renders each page of the main window against the
// built-in simulated terminal into PNG files, the way a user sees them, and
// reports how long start-up took once the port was chosen.
#include "MainWindow.h"
#include "link/Link.h"
#include "link/QtPump.h"
#include "log/LogWindow.h"
#include "settings/XmlStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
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
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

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
    out << "start-up after the port dialog: " << sinceConfirmed.elapsed() << " ms\n";

    const auto save = [&](QWidget &shown, const QString &name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        const bool saved = shown.grab().save(file);
        out << (saved ? file : QStringLiteral("cannot write ") + file) << "\n";
        return saved;
    };
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pages"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        runFor(2500); // the mode command, and text from the modem or receiver
        if (!save(window, QStringLiteral("page%1").arg(page)))
            return 1;
    }

    // The log window with the terminal's log switched on for a few seconds.
    pages->setCurrentIndex(0);
    window.findChild<QAction *>(QStringLiteral("logAction"))->trigger();
    auto *logWindow = window.findChild<LogWindow *>();
    logWindow->enableLog();
    runFor(5000);
    if (!save(*logWindow, QStringLiteral("log")))
        return 1;
    window.close();
    return 0;
}
