// taviron-config: the desktop configuration and service tool of the
// "Тавирон" vehicle tracking terminal.
#include "MainWindow.h"
#include "QtTranslations.h"
#include "link/Link.h"
#include "link/QtPump.h"
#include "settings/SettingsLocation.h"
#include "settings/XmlStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QTimer>

namespace {
struct Options
{
    QString port;
    QString settings;
};

// No display name: the platform would add it to every window's title, which
// already names the program or belongs to it.
void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("taviron"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRON_VERSION));
}

// Read before the window system is touched, so --help and --version work
// without a display; both end the program here.
Options parseOptions(int argc, char *argv[])
{
    QCoreApplication probe(argc, argv);
    describeProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(MainWindow::Title);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("Port to offer first (\"sim\" for the simulated terminal); \"auto\" searches for the "
                       "terminal among the system's ports as the setup dialog opens, \"auto:PORT,PORT...\" among these "
                       "only (pseudo-terminals are searched only when named so)."),
        QStringLiteral("NAME"));
    const QCommandLineOption settings(QStringLiteral("settings"),
        QStringLiteral("Settings file instead of %1.").arg(SettingsLocation::Described), QStringLiteral("FILE"));
    parser.addOption(port);
    parser.addOption(settings);
    parser.process(probe);
    return { parser.value(port), parser.value(settings) };
}
} // namespace

int main(int argc, char *argv[])
{
    const Options options = parseOptions(argc, argv);
    QApplication app(argc, argv);
    describeProgram();
    // The desktop entry, so the taskbar shows the program's name and icon.
    QApplication::setDesktopFileName(QStringLiteral("ru.taviron.configurator"));
    // Standard buttons read "Да", "Нет", "Отмена" on a Russian system.
    QtTranslations::install(app, QLocale::system());

    QtPump pump;
    Link link(pump);
    QString settingsFile = options.settings;
    if (settingsFile.isEmpty()) {
        const auto choice = SettingsLocation::choose(SettingsLocation::ofThisProgram());
        settingsFile = choice.fileName;
        if (!choice.copiedFrom.isEmpty())
            qInfo("taviron: settings copied from %s", qUtf8Printable(QDir::toNativeSeparators(choice.copiedFrom)));
    }
    XmlStore xml(settingsFile);

    MainWindow window(link, xml);
    window.setPortOverride(options.port);
    window.start();
    window.createWindows();
    if (window.terminateRequested())
        return 0;
    window.show();
    // The window is up before the terminal is asked anything.
    QTimer::singleShot(0, &window, &MainWindow::connectToTerminal);
    return app.exec();
}
