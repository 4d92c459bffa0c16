#include "MainWindow.h"

#include "MainStatusBar.h"
#include "NmeaPanel.h"
#include "TerminalView.h"
#include "WorkModeRouter.h"
#include "calibration/SensorsPage.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "config/TerminalParams.h"
#include "config/Win1251.h"
#include "firmware/FirmwareWindow.h"
#include "link/Link.h"
#include "log/DebugWindow.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "selftest/MessageBoxOperator.h"
#include "settings/ScreenFit.h"
#include "settings/XmlStore.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int WindowWidth = 913;
constexpr int WindowHeight = 986;
constexpr int ToolButtonWidth = 110;
constexpr int RestartDelayMs = 15000;
constexpr int NavigationRows = 50;
constexpr int ConfigPageIndex = 0;
constexpr int SensorsPageIndex = 4;

QWidget *addPage(QTabWidget *pages, const QString &caption)
{
    auto *page = new QWidget(pages);
    pages->addTab(page, caption);
    return page;
}

QVBoxLayout *fillingLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

MainWindow::MainWindow(Link &link, XmlStore &xml, QWidget *parent)
    : QMainWindow(parent)
    , m_link(link)
    , m_xml(xml)
    , m_ports(new PortController(link, m_hooks, this))
    , m_restartTimer(this)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(Title);
    resize(WindowWidth, WindowHeight);
    placeAtScreenCentre();
    buildActions();
    buildPages();
    buildConfigToolBar();
    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
    m_restartTimer.setObjectName(QStringLiteral("restartTimer"));
    m_restartTimer.setInterval(RestartDelayMs);
    connect(&m_restartTimer, &QTimer::timeout, this, &MainWindow::afterTerminalRestart);
    installDefaultHooks();

    m_modes = new WorkModeRouter(m_link, *m_modemView, *m_navigationView, *m_nmeaPanel, this);
    m_modes->showError = [this](const QString &text) { m_hooks.showError(text); };
    m_statusBar->setPortAction(m_portAction);
    connect(m_ports, &PortController::portChanged, this, &MainWindow::onPortChanged);
    connect(m_ports, &PortController::lost, this, &MainWindow::onPortLost);
    connect(m_ports, &PortController::returned, m_statusBar, &MainStatusBar::showPortReturned);
    // Enabling follows the link state; refreshing it whenever the event loop
    // runs dry is how the actions and the port lamp stay current without
    // every handler caring.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::updateActions);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        const QString name = port() ? port()->settings().name : QString();
        m_statusBar->showPortOpen(m_ports->isOpen(), name);
        m_portAction->setToolTip(QStringLiteral("Порт терминала: %1. Выбрать другой порт").arg(name));
    });
}

MainWindow::~MainWindow()
{
    // The link outlives the window: no frame may reach the destroyed page.
    m_link.onTestFrame = nullptr;
    m_xml.onWarning = nullptr;
}

void MainWindow::placeAtScreenCentre()
{
    // The design size stays until the window is shown on a screen too small for it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QMargins frame = ScreenFit::frameMargins(*this);
        QRect r = QRect(QPoint(), QSize(WindowWidth, WindowHeight)).marginsAdded(frame);
        r.moveCenter(screen->availableGeometry().center());
        setGeometry(r.marginsRemoved(frame));
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !isMaximized() && !isFullScreen())
        ScreenFit::keepOnScreen(*this);
    QMainWindow::showEvent(event);
}

void MainWindow::buildActions()
{
    // Each is connected once what it starts exists: the configuration's
    // at start-up, the other windows' when they are created.
    const auto make = [this](const QString &caption, const char *name) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_readAction = make(QStringLiteral("Прочитать"), "readAction");
    m_writeAction = make(QStringLiteral("Сохранить"), "writeAction");
    m_logAction = make(QStringLiteral("   Лог   "), "logAction");
    m_firmwareAction = make(QStringLiteral("Прошивка"), "firmwareAction");
    m_messagesAction = make(QStringLiteral("Сообщения"), "messagesAction");
    m_debugLogAction = make(QStringLiteral("Лог отладки"), "debugLogAction");
    m_loadAction = make(QStringLiteral("Прочитать из файла"), "loadAction");
    m_saveAction = make(QStringLiteral("Сохранить в файл"), "saveAction");
    m_portAction = make(QStringLiteral("Порт…"), "portAction");
    m_exportAction = make(QStringLiteral("Экспорт…"), "exportAction");
    m_importAction = make(QStringLiteral("Импорт…"), "importAction");
    m_compareAction = make(QStringLiteral("Сравнить…"), "compareAction");
    m_backupsAction = make(QStringLiteral("Резервные копии…"), "backupsAction");
    connect(m_portAction, &QAction::triggered, this, &MainWindow::choosePort);
}

void MainWindow::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    setCentralWidget(m_pages);
    m_configPage = addPage(m_pages, QStringLiteral("Конфигуратор"));
    QWidget *modemPage = addPage(m_pages, QStringLiteral("Модем"));
    QWidget *navigationPage = addPage(m_pages, QStringLiteral("Навигационный приемник"));
    m_testingPage = addPage(m_pages, QStringLiteral("Тестирование"));
    QWidget *sensorsPage = addPage(m_pages, QStringLiteral("Датчики"));

    QVBoxLayout *config = fillingLayout(m_configPage);
    config->setSpacing(0);
    m_configGrid = new ConfigGrid(m_configPage);
    config->addWidget(m_configGrid, 1);

    m_modemView = new TerminalView({}, modemPage);
    m_modemView->setObjectName(QStringLiteral("modemView"));
    fillingLayout(modemPage)->addWidget(m_modemView);

    TerminalView::Options navigation;
    navigation.rows = NavigationRows;
    navigation.wrap = true;
    m_navigationView = new TerminalView(navigation, navigationPage);
    m_navigationView->setObjectName(QStringLiteral("navigationView"));
    auto *receiver = new QHBoxLayout(navigationPage);
    receiver->setContentsMargins(0, 0, 0, 0);
    receiver->addWidget(m_navigationView, 1);
    m_nmeaPanel = new NmeaPanel(navigationPage);
    receiver->addWidget(m_nmeaPanel);
    connect(m_navigationView, &TerminalView::bytesShown, m_nmeaPanel, &NmeaPanel::feed);

    // The sensors page's input names label the digital inputs in the grid.
    m_sensorsPage = new SensorsPage(m_link, sensorsPage);
    m_sensorsPage->setObjectName(QStringLiteral("sensorsPage"));
    fillingLayout(sensorsPage)->addWidget(m_sensorsPage);
    connect(m_sensorsPage, &SensorsPage::sensorNamesSaved, this, [this](const QStringList &names) {
        for (int k = 0; k < names.size(); ++k)
            m_configGrid->setCaption(ConfigTable::cell(ParamId::DigitalInputs, k), names[k]);
    });

    // "Порт…" beside the tabs, so it is there on every page.
    auto *portButton = new QToolButton(m_pages);
    portButton->setObjectName(QStringLiteral("portCornerButton"));
    portButton->setDefaultAction(m_portAction);
    portButton->setAutoRaise(true);
    m_pages->setCornerWidget(portButton, Qt::TopRightCorner);

    m_pages->setCurrentIndex(ConfigPageIndex);
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::onPageChanging);
}

void MainWindow::buildConfigToolBar()
{
    m_configToolBar = new QToolBar(m_configPage);
    m_configToolBar->setObjectName(QStringLiteral("configToolBar"));
    m_configToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_configToolBar->setMovable(false);
    m_configToolBar->addAction(m_readAction);
    m_configToolBar->addAction(m_writeAction);
    m_configToolBar->addAction(m_logAction);
    m_configToolBar->addSeparator();
    m_configToolBar->addAction(m_firmwareAction);
    m_configToolBar->addSeparator();
    m_configToolBar->addAction(m_messagesAction);
    // The debug log's button is there but hidden; the action stays enabled.
    auto *debugLogButton = new QToolButton(m_configToolBar);
    debugLogButton->setDefaultAction(m_debugLogAction);
    m_configToolBar->addWidget(debugLogButton)->setVisible(false);
    m_configToolBar->addAction(m_loadAction);
    m_configToolBar->addAction(m_saveAction);
    for (QAction *a : m_configToolBar->actions()) {
        if (QWidget *button = m_configToolBar->widgetForAction(a); button && !a->isSeparator())
            button->setMinimumWidth(ToolButtonWidth);
    }
    debugLogButton->setMinimumWidth(ToolButtonWidth);
    static_cast<QVBoxLayout *>(m_configPage->layout())->insertWidget(0, m_configToolBar);

    // The profiles follow on a line of their own: the first line is full at
    // the window's width.
    m_profileToolBar = new QToolBar(m_configPage);
    m_profileToolBar->setObjectName(QStringLiteral("profileToolBar"));
    m_profileToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_profileToolBar->setMovable(false);
    for (QAction *a : { m_exportAction, m_importAction, m_compareAction, m_backupsAction }) {
        m_profileToolBar->addAction(a);
        m_profileToolBar->widgetForAction(a)->setMinimumWidth(ToolButtonWidth);
    }
    static_cast<QVBoxLayout *>(m_configPage->layout())->insertWidget(1, m_profileToolBar);
}

void MainWindow::updateActions()
{
    const bool mainMode = m_link.WorkMode == WorkMode::Main;
    const bool configurable = m_ports->isOpen() && !m_link.BootloaderMode && mainMode;
    m_readAction->setEnabled(configurable);
    m_writeAction->setEnabled(configurable);
    // A reading or writing under way owns the page.
    const bool pageFree = m_configActions && !m_configActions->busy();
    for (QAction *a : { m_exportAction, m_importAction, m_compareAction, m_backupsAction })
        a->setEnabled(pageFree);
    m_firmwareAction->setEnabled(m_ports->isOpen() && mainMode);
    m_portAction->setEnabled(portChoiceAllowed());
}

void MainWindow::onPageChanging(int page)
{
    m_modes->selectPage(page);
    if (page == SensorsPageIndex && m_params)
        m_sensorsPage->showSensorNames(m_params->at<ParamId::DigitalInputs>());
}

void MainWindow::afterTerminalRestart()
{
    if (m_link.BootloaderMode) {
        m_restartTimer.stop();
        return;
    }
    // A closed port (a failed reopening for the modem view) keeps the timer
    // going until the port is back.
    if (!m_ports->isOpen())
        return;
    m_pages->setCurrentIndex(ConfigPageIndex);
    m_restartTimer.stop();
    TextParameter &version = m_params->at<ParamId::FirmwareVersion>();
    version.readFromTerminal();
    // A terminal that did not answer has no version to show, not the last one's.
    m_statusBar->showFirmwareVersion(version.isSynced() ? Win1251::decode(version.value()) : QString());
}

void MainWindow::readConfiguration()
{
    m_link.BootloaderMode = false;
    m_configActions->readConfig();
}

void MainWindow::writeConfiguration()
{
    m_configActions->writeConfig();
}

void MainWindow::showLogWindow()
{
    m_logWindow->show();
    m_logWindow->raise();
    m_logWindow->activateWindow();
}

void MainWindow::showMessagesWindow()
{
    m_messagesWindow->fillList();
    m_messagesWindow->exec();
}

void MainWindow::showDebugWindow()
{
    m_debugWindow->show();
    m_debugWindow->raise();
}
