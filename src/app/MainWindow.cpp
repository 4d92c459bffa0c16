#include "MainWindow.h"

#include "MainStatusBar.h"
#include "NmeaPanel.h"
#include "TerminalView.h"
#include "WorkModeRouter.h"
#include "calibration/SensorsPage.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "config/ProfileActions.h"
#include "config/ProvisionWindow.h"
#include "config/TerminalParams.h"
#include "config/Win1251.h"
#include "firmware/FirmwareWindow.h"
#include "link/Link.h"
#include "log/DebugWindow.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "selftest/MessageBoxOperator.h"
#include "selftest/TestPage.h"
#include "settings/ScreenFit.h"
#include "settings/XmlStore.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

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
    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
    m_restartTimer.setObjectName(QStringLiteral("restartTimer"));
    m_restartTimer.setInterval(RestartDelayMs);
    connect(&m_restartTimer, &QTimer::timeout, this, &MainWindow::afterTerminalRestart);
    installDefaultHooks();

    m_modes = new WorkModeRouter(m_link, *m_modemView, *m_navigationView, *m_nmeaPanel, this);
    m_modes->showError = [this](const QString &text) { m_hooks.showError(text); };
    m_statusBar->setPortAction(m_portAction);
    m_statusBar->setFindAction(m_findAction);
    connect(m_historyAction, &QAction::triggered, m_statusBar, &MainStatusBar::showHistory);
    // Whatever uses the port says so where the last word stood; what it
    // disabled comes back as soon as it ends, not only when the window idles.
    m_link.onOperation = [this] {
        m_statusBar->showOperation(m_link.operationText());
        updateActions();
    };
    connect(m_ports, &PortController::portChanged, this, &MainWindow::onPortChanged);
    connect(m_ports, &PortController::lost, this, &MainWindow::onPortLost);
    connect(m_ports, &PortController::returned, this, &MainWindow::onPortReturned);
    m_ports->watcher().imeiAt = [this](const QString &portName) { return imeiAt(portName); };
    // Enabling follows the link state; refreshing it whenever the event loop
    // runs dry is how the actions and the port lamp stay current without
    // every handler caring.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::updateActions);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        const QString name = port() ? port()->settings().name : QString();
        m_statusBar->showPortOpen(m_ports->isOpen(), name);
        m_portAction->setToolTip(QStringLiteral("Порт терминала: %1. Выбрать другой порт (%2)")
                                     .arg(name, m_portAction->shortcut().toString(QKeySequence::NativeText)));
    });
}

MainWindow::~MainWindow()
{
    // The link outlives the window: no frame may reach the destroyed page.
    m_link.onTestFrame = nullptr;
    m_link.onOperation = nullptr;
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
    // at start-up, the other windows' when they are created. The keys work
    // on every page: the actions belong to the window, not to a toolbar;
    // none is a key an edit field of the grid takes for itself.
    struct Made
    {
        QAction *&action;
        const char *caption;
        const char *name;
        QList<QKeySequence> keys;
    };
    const Made made[] = {
        { m_readAction, "Прочитать", "readAction", { Qt::Key_F5, Qt::CTRL | Qt::Key_R } },
        { m_writeAction, "Сохранить", "writeAction", { Qt::CTRL | Qt::Key_S } },
        { m_logAction, "   Лог   ", "logAction", { Qt::CTRL | Qt::Key_L } },
        { m_firmwareAction, "Прошивка", "firmwareAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_F } },
        { m_messagesAction, "Сообщения", "messagesAction", { Qt::CTRL | Qt::Key_M } },
        { m_debugLogAction, "Лог отладки", "debugLogAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_L } },
        { m_loadAction, "Прочитать из файла", "loadAction", { Qt::CTRL | Qt::Key_O } },
        { m_saveAction, "Сохранить в файл", "saveAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_S } },
        { m_portAction, "Порт…", "portAction", { Qt::CTRL | Qt::Key_P } },
        { m_findAction, "Найти терминал", "findAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_T } },
        { m_exportAction, "Экспорт…", "exportAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_E } },
        { m_importAction, "Импорт…", "importAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_I } },
        { m_compareAction, "Сравнить…", "compareAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_D } },
        { m_backupsAction, "Резервные копии…", "backupsAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_B } },
        { m_provisionAction, "Серийная настройка…", "provisionAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_P } },
        { m_historyAction, "Последние сообщения", "historyAction", { Qt::CTRL | Qt::SHIFT | Qt::Key_H } },
    };
    for (const Made &m : made) {
        m.action = new QAction(QString::fromUtf8(m.caption), this);
        m.action->setObjectName(QString::fromLatin1(m.name));
        m.action->setShortcuts(m.keys);
        const QString caption = m.action->text().trimmed();
        m.action->setToolTip(QStringLiteral("%1 (%2)").arg(caption, m.keys.first().toString(QKeySequence::NativeText)));
        addAction(m.action);
    }
    connect(m_portAction, &QAction::triggered, this, &MainWindow::choosePort);
    connect(m_findAction, &QAction::triggered, this, &MainWindow::findTerminal);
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
    // Made before the grid, so Tab reaches the buttons before the values.
    buildConfigToolBar();
    m_configGrid = new ConfigGrid(m_configPage);
    config->addWidget(m_configGrid, 1);

    m_modemView = new TerminalView({}, modemPage);
    m_modemView->setObjectName(QStringLiteral("modemView"));
    m_modemView->setAccessibleName(QStringLiteral("Модем"));
    m_modemView->setHint(QStringLiteral("Здесь будет текст модема терминала. Когда терминал перейдёт в режим модема, "
                                        "наберите команду, например AT, и нажмите Enter."));
    fillingLayout(modemPage)->addWidget(m_modemView);

    TerminalView::Options navigation;
    navigation.rows = NavigationRows;
    navigation.wrap = true;
    m_navigationView = new TerminalView(navigation, navigationPage);
    m_navigationView->setObjectName(QStringLiteral("navigationView"));
    m_navigationView->setAccessibleName(QStringLiteral("Навигационный приемник"));
    m_navigationView->setHint(QStringLiteral("Здесь будут сообщения навигационного приемника терминала, "
                                             "как только терминал перейдёт в режим приемника."));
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
    m_configPage->layout()->addWidget(m_configToolBar);

    // The profiles follow on a line of their own: the first line is full at
    // the window's width.
    m_profileToolBar = new QToolBar(m_configPage);
    m_profileToolBar->setObjectName(QStringLiteral("profileToolBar"));
    m_profileToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_profileToolBar->setMovable(false);
    for (QAction *a : { m_exportAction, m_importAction, m_compareAction, m_backupsAction, m_provisionAction }) {
        m_profileToolBar->addAction(a);
        m_profileToolBar->widgetForAction(a)->setMinimumWidth(ToolButtonWidth);
    }
    m_configPage->layout()->addWidget(m_profileToolBar);
    // A toolbar's buttons take no focus of their own; these are the page's
    // commands, so Tab stops at them.
    for (QToolBar *bar : { m_configToolBar, m_profileToolBar }) {
        for (QAction *a : bar->actions()) {
            if (QWidget *button = bar->widgetForAction(a))
                button->setFocusPolicy(Qt::TabFocus);
        }
    }
}

void MainWindow::updateActions()
{
    // One operation on the port at a time: while one runs (or a request
    // waits for its reply) nothing else that uses the port can start.
    const bool portFree = !m_link.busy();
    const bool mainMode = m_link.WorkMode == WorkMode::Main;
    const bool configurable = m_ports->isOpen() && !m_link.BootloaderMode && mainMode && portFree;
    m_readAction->setEnabled(configurable);
    m_writeAction->setEnabled(configurable);
    m_provisionAction->setEnabled(configurable && m_configActions && !m_configActions->busy());
    // A reading or writing under way owns the page.
    const bool pageFree = m_configActions && !m_configActions->busy() && portFree;
    for (QAction *a : { m_exportAction, m_importAction, m_compareAction, m_backupsAction })
        a->setEnabled(pageFree);
    m_firmwareAction->setEnabled(m_ports->isOpen() && mainMode && portFree);
    m_portAction->setEnabled(portChoiceAllowed());
    m_findAction->setEnabled(portChoiceAllowed());
    // Another page is another work mode, the modem and receiver views too.
    m_pages->tabBar()->setEnabled(portFree);
    if (m_testPage)
        m_testPage->setPortFree(portFree);
    m_sensorsPage->setPortFree(portFree);
    if (m_logWindow)
        m_logWindow->setPortFree(portFree);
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
    // Asked before anything moves: No leaves the line and the page as they were.
    if (!m_configActions->mayDropChanges(ConfigActions::ReadOverChanges))
        return;
    m_link.BootloaderMode = false;
    const Link::Operation running(m_link, QStringLiteral("Чтение конфигурации"));
    m_configActions->readConfig();
}

void MainWindow::writeConfiguration()
{
    const Link::Operation running(m_link, QStringLiteral("Запись конфигурации"));
    // The reading back counts its own values under its own name.
    std::optional<Link::Operation> checking;
    const QMetaObject::Connection checkStarted = connect(
        m_configActions, &ConfigActions::checking, this, [&] { checking.emplace(m_link, QStringLiteral("Проверка записи")); });
    m_configActions->writeConfig();
    disconnect(checkStarted);
}

void MainWindow::provisionTerminals()
{
    ProvisionWindow window(m_link, m_profileActions->backupFolder, this);
    window.exec();
    // Whatever terminal the bench left on the port, the page's values came
    // from another one.
    if (window.handledTerminals())
        m_configActions->forgetTerminal();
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
