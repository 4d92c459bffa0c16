// Start-up of the main window, the other windows it hosts, and shutdown.
#include "MainWindow.h"

#include "MainStatusBar.h"
#include "PortSetupDialog.h"
#include "VersionInfo.h"
#include "WorkModeRouter.h"
#include "calibration/AdcCalibrationDialog.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ParamDecl.h"
#include "config/ParamsFile.h"
#include "config/ProfileActions.h"
#include "config/TerminalParams.h"
#include "firmware/FirmwareWindow.h"
#include "link/BaudRates.h"
#include "link/Link.h"
#include "link/Pump.h"
#include "log/DebugWindow.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "selftest/MessageBoxOperator.h"
#include "selftest/SelfTest.h"
#include "selftest/TestPage.h"
#include "settings/FormState.h"
#include "settings/SetupSection.h"
#include "settings/XmlStore.h"
#include "sim/PortFactory.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QMutexLocker>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString MainFormSection = QStringLiteral("MainForm");
constexpr int DrainMs = 500;
} // namespace

void MainWindow::installDefaultHooks()
{
    m_hooks.makePort = [](const QString &name) { return createPort(name); };
    m_hooks.setupDialog = [this](Port::Settings &settings, const QString &problem) {
        PortSetupDialog dialog(settings, problem);
        dialog.setFinder([this](qint32 storedRate) { return scanPorts(storedRate); });
        if (std::exchange(m_findOnShow, false))
            QTimer::singleShot(0, &dialog, &PortSetupDialog::findTerminal);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.settings();
        return true;
    };
    // The question names what went wrong, not always "busy".
    m_hooks.askQuit = [](const QString &problem) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), problem + QStringLiteral("\r\nЗакрыть программу?"),
            QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    m_hooks.showError = [this](const QString &text) { QMessageBox::critical(this, QStringLiteral("Ошибка"), text); };
}

void MainWindow::start()
{
    setDecimalSeparator();
    showVersionInTitle();
    // A damaged settings file is kept aside; the user hears of it once, here.
    m_xml.onWarning = [this](const QString &text) { m_hooks.showError(text); };
    m_xml.open();
    const SetupSection setup = SetupSection::read(m_xml);
    Port::Settings settings;
    const auto named = PortScan::autoCandidates(m_portOverride);
    settings.name = m_portOverride.isEmpty() || named ? setup.port : m_portOverride;
    m_findCandidates = named.value_or(QStringList());
    m_findOnShow = named.has_value();
    settings.baudRate = setup.baudRate;
    m_terminate = !m_ports->openAtStartup(settings, m_xml);
    loadMessages(setup.messagesPath);
    createParameters();
    createTestPage();
    // A store that cannot be written costs this run's settings, not the start;
    // the user hears of it.
    if (!m_xml.close())
        showSettingsNotSaved();
    m_link.NakCount = 0;
    m_link.CrcErrorCount = 0;
    const QStringList damaged = ParamsFile::dropDamaged(*m_params);
    ParamsFile::copyToCells(*m_params, *m_configGrid);
    if (!damaged.isEmpty())
        m_statusBar->showOutcome(
            QStringLiteral("Файл настроек: повреждённые значения не загружены: ") + damaged.join(QStringLiteral("; ")),
            MainStatusBar::Outcome::Failed);
    m_link.PortConnected = m_ports->isOpen();
    FormState(m_xml, MainFormSection).restore(*this, false);
}

PortProbe MainWindow::makeProbe()
{
    PortProbe probe(m_link.pump(), [this](const QString &name) { return std::shared_ptr<Port>(m_hooks.makePort(name)); });
    probe.imeiCode = ParamDecls::of(ParamId::Imei).readCode;
    return probe;
}

PortScan::Report MainWindow::scanPorts(qint32 storedRate)
{
    PortProbe probe = makeProbe();
    PortScan scan(probe);
    return scan.scan(m_findCandidates, PortScan::ratesFrom(storedRate));
}

QString MainWindow::imeiAt(const QString &portName)
{
    return makeProbe().probe(portName, port() ? port()->settings().baudRate : BaudRates::Default).imei;
}

void MainWindow::setDecimalSeparator()
{
    // The grid, the settings file and the calibration values all write "."
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

void MainWindow::showVersionInTitle()
{
    setWindowTitle(Title + QLatin1Char('(') + VersionInfo::fileVersion() + QLatin1Char(')'));
}

void MainWindow::loadMessages(const QString &messagesPath)
{
    // Without the catalogue the log shows message numbers and says why in its
    // window; the rest of the program works.
    m_messages.loadMessages(messagesPath);
    if (m_messages.MessageCount == 0 && port()) {
        if (const QByteArray bundled = bundledMessageHeader(port()->settings().name); !bundled.isEmpty())
            m_messages.loadText(bundled);
    }
}

void MainWindow::createParameters()
{
    // The store is still open from the start of start(): each object loads
    // its last saved value as it is created.
    m_params = std::make_unique<TerminalParams>(&m_xml, [this](const QByteArray &request) { return m_link.exchange(request); });
    m_configActions = new ConfigActions(*m_params, *m_configGrid, m_statusBar->progressBar(), this);
    m_statusBar->addTrailingWidget(m_configActions->stopButton());
    connect(
        m_configActions, &ConfigActions::counted, this, [this](int done, int total) { m_link.operationProgress(done, total); });
    connect(m_readAction, &QAction::triggered, this, &MainWindow::readConfiguration);
    connect(m_writeAction, &QAction::triggered, this, &MainWindow::writeConfiguration);
    connect(m_loadAction, &QAction::triggered, m_configActions, &ConfigActions::loadParams);
    connect(m_saveAction, &QAction::triggered, m_configActions, &ConfigActions::saveParams);
    m_profileActions = new ProfileActions(*m_params, *m_configGrid, *m_configActions, this);
    connect(m_exportAction, &QAction::triggered, m_profileActions, &ProfileActions::exportProfile);
    connect(m_importAction, &QAction::triggered, m_profileActions, &ProfileActions::importProfile);
    connect(m_compareAction, &QAction::triggered, m_profileActions, &ProfileActions::compareWithFile);
    connect(m_backupsAction, &QAction::triggered, m_profileActions, &ProfileActions::showBackups);
    connect(m_provisionAction, &QAction::triggered, this, &MainWindow::provisionTerminals);
    reportConfigOutcomes();
}

void MainWindow::createTestPage()
{
    // Built once the parameter objects exist: its inputs check reads InputsState.
    m_operator = std::make_unique<MessageBoxOperator>(this);
    m_testPage = new TestPage(m_link, *m_operator, m_params->at<ParamId::InputsState>(), m_testingPage);
    m_testPage->setObjectName(QStringLiteral("testPage"));
    auto *layout = new QVBoxLayout(m_testingPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_testPage);
    m_link.onTestFrame = [this] { m_testPage->selfTest().handleTestFrame(); };
}

void MainWindow::createWindows()
{
    m_firmwareWindow = new FirmwareWindow(m_link, this);
    // A firmware run starts from zero counts in the error panel.
    if (!m_link.onTransferErrors)
        m_link.onTransferErrors = [this](const QString &text) { m_statusBar->showTransferErrors(text); };
    connect(m_firmwareAction, &QAction::triggered, m_firmwareWindow, &FirmwareWindow::runSession);
    connect(m_firmwareWindow, &FirmwareWindow::runEnded, this, [this](const QString &summary, bool succeeded) {
        m_statusBar->showOutcome(summary, succeeded ? MainStatusBar::Outcome::Done : MainStatusBar::Outcome::Failed);
    });

    const auto geometry = [this] { return frameGeometry(); };
    // The terminal's restart line starts the timer; a running timer keeps its time.
    const auto startRestartTimer = [this] {
        if (!m_restartTimer.isActive())
            m_restartTimer.start();
    };
    m_logWindow
        = std::make_unique<LogWindow>(LogWindow::Context { m_link, m_messages, m_xml, startRestartTimer, geometry }, this);
    m_messagesWindow = std::make_unique<MessagesWindow>(m_messages, geometry, this);
    m_debugWindow = std::make_unique<DebugWindow>(this);
    connect(m_logAction, &QAction::triggered, this, &MainWindow::showLogWindow);
    connect(m_messagesAction, &QAction::triggered, this, &MainWindow::showMessagesWindow);
    connect(m_debugLogAction, &QAction::triggered, this, &MainWindow::showDebugWindow);

    m_adcCalibrationDialog
        = new AdcCalibrationDialog(m_params->at<ParamId::AdcValue>(), m_params->at<ParamId::AdcFactor>(), this);
    // The operator's ADC step opens the calibration dialog and asks whether it was saved.
    m_testPage->selfTest().interactive().calibrateAdc = [this] {
        m_adcCalibrationDialog->exec();
        return m_adcCalibrationDialog->calibrated();
    };
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Changes not yet written would be lost with the window: the user may write them first.
    if (m_configActions && !m_configActions->mayDropChanges(QStringLiteral("Закрыть программу без записи в терминал"))) {
        event->ignore();
        return;
    }
    if (!FormState(m_xml, MainFormSection).save(*this))
        showSettingsNotSaved();
    {
        QMutexLocker lock(&m_link.LinkLock);
        // Every SendFrame and Transact still running returns at once from
        // here; receive events already queued run through the receiver
        // before the port closes.
        m_link.PortConnected = false;
        QCoreApplication::processEvents();
        m_link.pump().pause(DrainMs);
        QCoreApplication::processEvents();
    }
    {
        QMutexLocker lock(&m_link.LinkLock);
        if (port())
            port()->close();
    }
    event->accept();
}

void MainWindow::showSettingsNotSaved()
{
    m_hooks.showError(QStringLiteral("Не удалось сохранить файл настроек: %1").arg(m_xml.errorString()));
}
