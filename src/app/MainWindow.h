#pragma once

#include "PortController.h"
#include "link/PortScan.h"
#include "log/MessageCatalogue.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

class AdcCalibrationDialog;
class ConfigActions;
class ProfileActions;
class ConfigGrid;
class DebugWindow;
class FirmwareWindow;
class Link;
class LogWindow;
class MainStatusBar;
class MessageBoxOperator;
class MessagesWindow;
class NmeaPanel;
class QAction;
class QTabWidget;
class QToolBar;
class SensorsPage;
class TerminalParams;
class TerminalView;
class TestPage;
class WorkModeRouter;
class XmlStore;

// The main window: five pages (configuration, modem, navigation receiver,
// testing, sensors), the configuration page's toolbar, the status bar and
// the timer that follows a restart of the terminal. Its collaborators: the
// port controller opens and keeps the serial port, the work mode router
// keeps the terminal in the mode of the page shown and hands the port to the
// terminal views, the status bar shows the port and the transfers.
//
// MainWindow.cpp builds the window and runs its actions; MainWindowStartup.cpp
// holds start-up, the other windows and closing; MainWindowPort.cpp the
// first contact with the terminal, the choice of port and the status bar's
// word on how each long operation ended.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // What start-up asks of the outside world, replaceable by tests.
    struct Hooks : PortController::Hooks
    {
        // The platform's error message, e.g. when the port does not reopen.
        std::function<void(const QString &text)> showError;
    };

    // The title before the version is added to it.
    static inline const QString Title = QStringLiteral("Тавирон Конфигуратор");

    MainWindow(Link &link, XmlStore &xml, QWidget *parent = nullptr);
    ~MainWindow() override;

    Hooks &hooks() { return m_hooks; }
    // A port named on the command line: replaces "Setup"/"Com" for this run.
    // "auto" and "auto:PORT,PORT..." start with the search for the terminal
    // in the setup dialog (among the named ports only, for the second).
    void setPortOverride(const QString &name) { m_portOverride = name; }

    // Start-up: the settings, the port loop, the message catalogue, the
    // parameter objects with the stored configuration; connectToTerminal()
    // follows once the window is up.
    void start();
    // The windows the program entry creates after start().
    void createWindows();
    // The first mode exchange, once the window is up: the terminal is asked
    // for the main mode while a small dialog says the program is connecting
    // and lets the user stop waiting.
    void connectToTerminal();
    // The user chose to end the program in the port loop.
    bool terminateRequested() const { return m_terminate; }

    Port *port() const { return m_ports->port(); }
    // The 40 parameter objects; made by start(), kept to the end.
    TerminalParams &params() const { return *m_params; }
    const MessageCatalogue &messages() const { return m_messages; }

public slots:
    // Enables the actions from the port, the work mode and the bootloader
    // mode; runs each time the event loop goes idle.
    void updateActions();
    // 15 s after the terminal restarted: back to the configuration page and
    // the firmware it came up with.
    void afterTerminalRestart();
    // "Порт…": the setup dialog while no operation uses the port; the chosen
    // port replaces the old one and hears the mode of the page shown.
    void choosePort();
    // "Найти терминал": the setup dialog, searching for the terminal as it
    // opens; what it finds is used once the user presses "OK".
    void findTerminal();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Opens within the screen: the design size and the restored place where
    // they fit, clamped where they do not.
    void showEvent(QShowEvent *event) override;

private slots:
    // A reading starts in the normal framing, whatever a firmware load left behind.
    void readConfiguration();
    void writeConfiguration();
    // "Серийная настройка…": one profile into terminal after terminal.
    void provisionTerminals();
    void showLogWindow();
    void showMessagesWindow();
    void showDebugWindow();
    void onPageChanging(int page);

private:
    void buildActions();
    void buildPages();
    void buildConfigToolBar();
    void placeAtScreenCentre();
    void installDefaultHooks();
    // Probes the candidate ports (those --port auto:... named, else the
    // system's) for a terminal, the stored rate first.
    PortProbe makeProbe();
    PortScan::Report scanPorts(qint32 storedRate);
    // The IMEI of a terminal answering on a port at the lost port's rate.
    QString imeiAt(const QString &portName);
    // A message naming the settings file and why it could not be saved.
    void showSettingsNotSaved();

    void setDecimalSeparator();
    void showVersionInTitle();
    void loadMessages(const QString &messagesPath);
    void createParameters();
    void createTestPage();
    void onPortChanged(Port *port);
    void onPortLost(const QString &portName, const QString &reason);
    // The lost port is open again by itself; what the loss cut short stays
    // ended, and nothing is sent until the user asks.
    void onPortReturned(const QString &portName);
    // No operation is using the port: nothing is waiting for a reply.
    bool portChoiceAllowed() const;
    // The status bar's word on how the configuration's actions ended.
    void reportConfigOutcomes();

    Link &m_link;
    XmlStore &m_xml;
    Hooks m_hooks;
    QString m_portOverride;
    QStringList m_findCandidates; // --port auto:PORT,...: where to search
    bool m_findOnShow = false; // the next setup dialog searches as it opens
    bool m_terminate = false;
    MessageCatalogue m_messages;
    std::unique_ptr<TerminalParams> m_params;
    std::unique_ptr<MessageBoxOperator> m_operator;

    PortController *m_ports;
    QTabWidget *m_pages = nullptr;
    QWidget *m_configPage = nullptr;
    QWidget *m_testingPage = nullptr;
    QToolBar *m_configToolBar = nullptr;
    QToolBar *m_profileToolBar = nullptr;
    ConfigGrid *m_configGrid = nullptr;
    ConfigActions *m_configActions = nullptr;
    ProfileActions *m_profileActions = nullptr;
    TerminalView *m_modemView = nullptr;
    TerminalView *m_navigationView = nullptr;
    NmeaPanel *m_nmeaPanel = nullptr; // what the navigation receiver's text says
    TestPage *m_testPage = nullptr;
    SensorsPage *m_sensorsPage = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    WorkModeRouter *m_modes = nullptr;

    QAction *m_readAction = nullptr;
    QAction *m_writeAction = nullptr;
    QAction *m_logAction = nullptr;
    QAction *m_firmwareAction = nullptr;
    QAction *m_messagesAction = nullptr;
    QAction *m_debugLogAction = nullptr;
    QAction *m_loadAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_portAction = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_exportAction = nullptr;
    QAction *m_importAction = nullptr;
    QAction *m_compareAction = nullptr;
    QAction *m_backupsAction = nullptr;
    QAction *m_provisionAction = nullptr;
    QAction *m_historyAction = nullptr;

    QTimer m_restartTimer; // 15 s after the terminal restarted

    FirmwareWindow *m_firmwareWindow = nullptr;
    AdcCalibrationDialog *m_adcCalibrationDialog = nullptr;
    // Declared after what they use, so they go first.
    std::unique_ptr<LogWindow> m_logWindow;
    std::unique_ptr<MessagesWindow> m_messagesWindow;
    std::unique_ptr<DebugWindow> m_debugWindow;
};
