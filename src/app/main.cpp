// taviron-config: the desktop configuration and service tool of the
// "Тавирон" vehicle tracking terminal.
#include "MainWindow.h"
#include "QtTranslations.h"
#include "link/Link.h"
#include "link/QtPump.h"
#include "settings/XmlStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("taviron"));
    QApplication::setApplicationDisplayName(MainWindow::Title);
    QApplication::setApplicationVersion(QStringLiteral(TAVIRON_VERSION));
    // The desktop entry, so the taskbar shows the program's name and icon.
    QApplication::setDesktopFileName(QStringLiteral("ru.taviron.configurator"));
    // Standard buttons read "Да", "Нет", "Отмена" on a Russian system.
    QtTranslations::install(app, QLocale::system());

    QCommandLineParser options;
    options.setApplicationDescription(MainWindow::Title);
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("Port to offer first (\"sim\" for the simulated terminal)."), QStringLiteral("NAME"));
    const QCommandLineOption settings(
        QStringLiteral("settings"), QStringLiteral("Settings file instead of tvConfigC.xml."), QStringLiteral("FILE"));
    options.addOption(port);
    options.addOption(settings);
    options.process(app);

    QtPump pump;
    Link link(pump);
    XmlStore xml(options.isSet(settings) ? options.value(settings) : XmlStore::defaultFileName());

    MainWindow window(link, xml);
    window.setPortOverride(options.value(port));
    window.start();
    window.createWindows();
    if (window.terminateRequested())
        return 0;
    window.show();
    // The window is up before the terminal is asked anything.
    QTimer::singleShot(0, &window, &MainWindow::connectToTerminal);
    return app.exec();
}
