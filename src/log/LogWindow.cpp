#include "LogWindow.h"

#include "LogFindBar.h"
#include "LogLine.h"
#include "LogView.h"
#include "MessageCatalogue.h"

#include "link/Commands.h"
#include "link/Link.h"
#include "settings/FormState.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMutexLocker>
#include <QSaveFile>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

LogWindow::LogWindow(Context context, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_context(std::move(context))
    , m_state(std::make_unique<FormState>(m_context.store, QStringLiteral("LogForm")))
{
    setObjectName(QStringLiteral("logWindow"));
    setWindowTitle(QStringLiteral("Лог"));
    resize(856, 830);

    m_view = new LogView(this);
    m_view->setObjectName(QStringLiteral("logView"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_findBar = new LogFindBar(this);
    m_findBar->setObjectName(QStringLiteral("findBar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createToolBar());
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    layout->addWidget(createBottomPanel());
    createLogOffBanner();
    createActions();

    connect(m_findBar, &LogFindBar::findRequested, this, &LogWindow::findText);
    connect(m_findBar, &LogFindBar::closed, m_view, qOverload<>(&QWidget::setFocus));
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        std::unique_ptr<QMenu> menu(m_view->createContextMenu());
        menu->addSeparator();
        menu->addAction(m_findAction);
        menu->addAction(m_saveAction);
        menu->exec(m_view->viewport()->mapToGlobal(pos));
    });

    // The saved placement is taken once; showing the window moves it beside
    // the main window, keeping the restored size and state.
    m_state->restore(*this, true);

    QMutexLocker lock(&m_context.link.LinkLock);
    m_context.link.onLogFrame = [this] { handleLogFrame(); };
}

LogWindow::~LogWindow()
{
    m_state->save(*this);
    // Under the receiver's lock, so that no frame reaches a window being destroyed.
    QMutexLocker lock(&m_context.link.LinkLock);
    m_context.link.onLogFrame = nullptr;
}

QToolBar *LogWindow::createToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    const auto add = [bar](const char *name, const QString &caption, auto slot, LogWindow *self) {
        QAction *action = bar->addAction(caption);
        bar->widgetForAction(action)->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, self, slot);
    };
    add("enableLogButton", QStringLiteral("Включить лог"), &LogWindow::enableLog, this);
    add("disableLogButton", QStringLiteral("Выключить лог"), &LogWindow::disableLog, this);
    bar->addSeparator();
    add("clearButton", QStringLiteral("Очистить"), &LogWindow::clearLog, this);
    bar->addSeparator();
    add("closeButton", QStringLiteral("Закрыть"), &LogWindow::close, this);
    return bar;
}

QWidget *LogWindow::createBottomPanel()
{
    auto *panel = new QWidget(this);
    m_autoScrollCheck = new QCheckBox(QStringLiteral("Автоскроллинг"), panel);
    m_autoScrollCheck->setObjectName(QStringLiteral("autoScrollCheck"));
    m_autoScrollCheck->setChecked(true);
    m_clearOnRestartCheck = new QCheckBox(QStringLiteral("Очищать лог при перезагрузке"), panel);
    m_clearOnRestartCheck->setObjectName(QStringLiteral("clearOnRestartCheck"));
    m_clearOnRestartCheck->setChecked(true);
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(m_autoScrollCheck);
    layout->addWidget(m_clearOnRestartCheck);
    layout->addStretch(1);
    return panel;
}

void LogWindow::createLogOffBanner()
{
    m_logOffBanner = new QFrame(this);
    m_logOffBanner->setObjectName(QStringLiteral("logOffBanner"));
    m_logOffBanner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_logOffBanner->setAutoFillBackground(true);
    m_logOffBanner->setFixedSize(185, 41);
    auto *caption = new QLabel(QStringLiteral("ЛОГ ВЫКЛЮЧЕН"), m_logOffBanner);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    caption->setPalette(palette);
    caption->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(m_logOffBanner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    m_logOffBanner->raise();
    connect(m_view, &LogView::resized, this, &LogWindow::placeLogOffBanner);
}

void LogWindow::createActions()
{
    m_findAction = new QAction(QStringLiteral("Найти..."), this);
    m_findAction->setShortcut(QKeySequence::Find);
    connect(m_findAction, &QAction::triggered, m_findBar, &LogFindBar::open);
    m_saveAction = new QAction(QStringLiteral("Сохранить лог..."), this);
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, &LogWindow::saveLogAs);
    addAction(m_findAction);
    addAction(m_saveAction);
}

void LogWindow::handleLogFrame()
{
    if (const auto line = LogLine::format(m_context.link.LastFrameData, m_context.messages))
        addLine(*line);
}

void LogWindow::addLine(const QString &line)
{
    m_view->appendLine(line);
    if (m_autoScrollCheck->isChecked())
        m_view->postPageDown();
    // Lines are arriving, so the log is on, whatever was pressed last.
    m_logOffBanner->hide();
    if (!LogLine::isRestartMarker(line))
        return;
    if (m_clearOnRestartCheck->isChecked())
        m_view->clear();
    if (m_context.startRestartTimer)
        m_context.startRestartTimer();
}

void LogWindow::enableLog()
{
    m_context.link.Transact(Commands::logOutput(true));
    m_logOffBanner->hide();
}

void LogWindow::disableLog()
{
    m_context.link.Transact(Commands::logOutput(false));
    m_logOffBanner->show();
}

void LogWindow::clearLog()
{
    m_view->clear();
}

void LogWindow::findText(const QString &text, bool backward)
{
    m_findBar->setNotFound(!text.isEmpty() && !m_view->find(text, backward));
}

bool LogWindow::saveLog(const QString &fileName, QString *error) const
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(m_view->text().toUtf8());
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

void LogWindow::saveLogAs()
{
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить лог"), QStringLiteral("log.txt"),
        QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!saveLog(fileName, &error))
        QMessageBox::warning(
            this, QStringLiteral("Ошибка"), QStringLiteral("Не удалось сохранить лог в файл %1:\n%2").arg(fileName, error));
}

void LogWindow::showEvent(QShowEvent *event)
{
    if (m_context.mainGeometry) {
        const QRect main = m_context.mainGeometry();
        move(main.x() + main.width(), main.y());
    }
    QWidget::showEvent(event);
}

void LogWindow::placeLogOffBanner()
{
    // Centred across the view, but its top is half the view's height below
    // the window's client top, as the tool has always placed it.
    m_logOffBanner->move(m_view->width() / 2 - m_logOffBanner->width() / 2, m_view->height() / 2);
}
