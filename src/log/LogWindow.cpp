/*
 * Builds and runs the log tool window: a toolbar, a notice about the message header, the LogView,
 * a find bar and a bottom panel with options and the last save result. The link calls
 * `handleLogFrame` for each log frame. It formats the payload with the message catalogue and hands
 * the line to `addLine`, which appends and scrolls, and on a restart marker may clear the view and
 * start the caller's restart timer. The handler is set under `LinkLock` in the constructor and
 * cleared under it in the destructor. Placement is restored from "LogForm" at construction and
 * saved at destruction; `showEvent` moves the window beside the main window.
 */
#include "LogWindow.h"

#include "LogFindBar.h"
#include "LogLine.h"
#include "LogView.h"
#include "MessageCatalogue.h"

#include "link/Commands.h"
#include "link/Link.h"
#include "settings/FileReplacement.h"
#include "settings/FormState.h"
#include "settings/ScreenFit.h"
#include "settings/SetupSection.h"
#include "settings/XmlStore.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QShowEvent>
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
    // A default size, used when `m_state->restore` below has no saved placement.
    resize(856, 830);

    m_view = new LogView(this);
    m_view->setObjectName(QStringLiteral("logView"));
    // Makes the view emit `customContextMenuRequested`, handled below to extend the view's own
    // menu.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_findBar = new LogFindBar(this);
    m_findBar->setObjectName(QStringLiteral("findBar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of `addWidget` calls is the top-to-bottom order. Only the view has stretch 1, so
    // it takes all spare height.
    layout->addWidget(createToolBar());
    layout->addWidget(createHeaderNotice());
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    layout->addWidget(createBottomPanel());
    // The banner is not in the layout and floats over the view. It must come after `m_view`
    // exists, because it connects to the view's `resized` signal.
    createLogOffBanner();
    // Needs `m_findBar`, which is built above.
    createActions();
    // Shows or hides the notice from the catalogue's state at construction.
    updateHeaderNotice();

    connect(m_findBar, &LogFindBar::findRequested, this, &LogWindow::findText);
    // When the find bar closes, focus returns to the view. `qOverload` selects the no-argument
    // `setFocus`.
    connect(m_findBar, &LogFindBar::closed, m_view, qOverload<>(&QWidget::setFocus));
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The `unique_ptr` deletes the menu once `exec` returns. The find and save actions are
        // appended after the view's own items.
        std::unique_ptr<QMenu> menu(m_view->createContextMenu());
        menu->addSeparator();
        menu->addAction(m_findAction);
        menu->addAction(m_saveAction);
        // `pos` is in viewport coordinates, so it is mapped through `viewport()`.
        menu->exec(m_view->viewport()->mapToGlobal(pos));
    });

    // The saved placement is taken once; showing the window moves it beside
    // the main window, keeping the restored size and state.
    m_state->restore(*this, true);

    // The handler is assigned under the same lock the destructor takes to clear it.
    QMutexLocker lock(&m_context.link.LinkLock);
    m_context.link.onLogFrame = [this] { handleLogFrame(); };
}

LogWindow::~LogWindow()
{
    // Stores the placement under "LogForm" for the next construction's restore.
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
    // Creates the action, names its toolbar button so it can be found by object name, and connects
    // it to the slot on `self`. The lambda is generic, so each slot keeps its own member-pointer
    // type.
    const auto add = [bar](const char *name, const QString &caption, auto slot, LogWindow *self) {
        QAction *action = bar->addAction(caption);
        bar->widgetForAction(action)->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, self, slot);
        return action;
    };
    // Only the two log switches go into `m_portActions`. `setPortFree(false)` therefore disables
    // them alone, while clear, save and close stay usable.
    m_portActions << add("enableLogButton", QStringLiteral("Включить лог"), &LogWindow::enableLog, this)
                  << add("disableLogButton", QStringLiteral("Выключить лог"), &LogWindow::disableLog, this);
    bar->addSeparator();
    add("clearButton", QStringLiteral("Очистить"), &LogWindow::clearLog, this);
    m_saveAction = add("saveButton", QStringLiteral("Сохранить"), &LogWindow::saveLogAs, this);
    // The platform's standard save shortcut. The tooltip shows it in native text.
    m_saveAction->setShortcut(QKeySequence::Save);
    m_saveAction->setToolTip(
        QStringLiteral("Сохранить лог в текстовый файл (%1)").arg(m_saveAction->shortcut().toString(QKeySequence::NativeText)));
    bar->addSeparator();
    add("closeButton", QStringLiteral("Закрыть"), &LogWindow::close, this);
    return bar;
}

QWidget *LogWindow::createBottomPanel()
{
    auto *panel = new QWidget(this);
    m_autoScrollCheck = new QCheckBox(QStringLiteral("Автоскроллинг"), panel);
    m_autoScrollCheck->setObjectName(QStringLiteral("autoScrollCheck"));
    // Both options start checked on every construction; nothing here restores them.
    m_autoScrollCheck->setChecked(true);
    m_clearOnRestartCheck = new QCheckBox(QStringLiteral("Очищать лог при перезагрузке"), panel);
    m_clearOnRestartCheck->setObjectName(QStringLiteral("clearOnRestartCheck"));
    m_clearOnRestartCheck->setChecked(true);
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(m_autoScrollCheck);
    layout->addWidget(m_clearOnRestartCheck);
    // The stretch pushes `m_saveNote` to the right edge.
    layout->addStretch(1);
    m_saveNote = new QLabel(panel);
    m_saveNote->setObjectName(QStringLiteral("saveNote"));
    // Selectable, so the saved path or the error can be copied.
    m_saveNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_saveNote);
    return panel;
}

QWidget *LogWindow::createHeaderNotice()
{
    m_headerNotice = new QFrame(this);
    m_headerNotice->setObjectName(QStringLiteral("headerNotice"));
    m_headerNotice->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // Needed for the frame to paint the Window colour set below.
    m_headerNotice->setAutoFillBackground(true);
    QPalette palette = m_headerNotice->palette();
    palette.setColor(QPalette::Window, QColor(255, 244, 204));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_headerNotice->setPalette(palette);
    m_headerNoticeText = new QLabel(m_headerNotice);
    m_headerNoticeText->setObjectName(QStringLiteral("headerNoticeText"));
    m_headerNoticeText->setWordWrap(true);
    m_headerNoticeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *choose = new QPushButton(QStringLiteral("Выбрать файл…"), m_headerNotice);
    choose->setObjectName(QStringLiteral("chooseHeaderButton"));
    connect(choose, &QPushButton::clicked, this, &LogWindow::chooseMessagesFile);
    auto *layout = new QHBoxLayout(m_headerNotice);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_headerNoticeText, 1);
    layout->addWidget(choose, 0, Qt::AlignVCenter);
    return m_headerNotice;
}

void LogWindow::updateHeaderNotice(const QString &problem)
{
    // An explicit problem overrides the catalogue's own. An empty one defers to `problem()`, which
    // is empty while the catalogue holds messages, and then the notice hides.
    const QString why = problem.isEmpty() ? m_context.messages.problem() : problem;
    m_headerNotice->setVisible(!why.isEmpty());
    if (!why.isEmpty())
        m_headerNoticeText->setText(why + QStringLiteral(" Без него строки лога показаны номерами сообщений."));
}

void LogWindow::chooseMessagesFile()
{
    const QString tried = m_context.messages.path();
    // The dialog opens in the folder of the last tried file, or in the dialog's default folder
    // when no file was tried.
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Файл сообщений терминала"),
        tried.isEmpty() ? QString() : QFileInfo(tried).absolutePath(),
        QStringLiteral("Файл сообщений (*messages.h);;Все файлы (*)"));
    if (!fileName.isEmpty())
        useMessagesFile(fileName);
}

bool LogWindow::useMessagesFile(const QString &fileName)
{
    // "MessagesPath" is a prefix the name "messages.h" is glued to.
    const QString name = QStringLiteral("messages.h");
    // `endsWith`, not equality: "termmessages.h" passes, and its leading "term" stays in the
    // prefix, so loading reads the same file again.
    if (!QFileInfo(fileName).fileName().endsWith(name)) {
        updateHeaderNotice(QStringLiteral("Файл сообщений должен называться messages.h, а выбран %1.").arg(fileName));
        return false;
    }
    // Needed because `loadMessages` treats a missing file as success. Without this check, a
    // vanished file with a previously loaded catalogue would still be stored.
    if (!QFileInfo(fileName).isFile()) {
        updateHeaderNotice(QStringLiteral("Файл сообщений терминала не найден: %1.").arg(fileName));
        return false;
    }
    // Strips the 10 characters of "messages.h". For example, "/fw/messages.h" gives the prefix
    // "/fw/", which `loadMessages` appends the name to again.
    const QString prefix = fileName.left(fileName.size() - name.size());
    MessageCatalogue &messages = m_context.messages;
    // Loading that succeeds with zero messages still fails here. With no messages, the empty
    // argument lets `problem()` explain why (unreadable or empty file). Otherwise the older
    // catalogue survived, so the error string is shown.
    if (!messages.loadMessages(prefix) || messages.MessageCount == 0) {
        updateHeaderNotice(messages.MessageCount == 0 ? QString() : messages.errorString() + QLatin1Char('.'));
        return false;
    }
    // The store is opened only for this write, and the path is stored only after a successful
    // load.
    m_context.store.open();
    SetupSection::writeMessagesPath(m_context.store, prefix);
    m_context.store.close();
    // With no argument the notice follows the catalogue, which now holds messages, so it hides.
    updateHeaderNotice();
    return true;
}

void LogWindow::createLogOffBanner()
{
    m_logOffBanner = new QFrame(this);
    m_logOffBanner->setObjectName(QStringLiteral("logOffBanner"));
    m_logOffBanner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_logOffBanner->setAutoFillBackground(true);
    // Its position comes from `placeLogOffBanner` on every view resize. It is not hidden here, so
    // it shows from the first display until a line arrives or the log is enabled.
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
    // Keeps the banner above its sibling widgets, the view included.
    m_logOffBanner->raise();
    connect(m_view, &LogView::resized, this, &LogWindow::placeLogOffBanner);
}

void LogWindow::createActions()
{
    m_findAction = new QAction(QStringLiteral("Найти..."), this);
    m_findAction->setShortcut(QKeySequence::Find);
    connect(m_findAction, &QAction::triggered, m_findBar, &LogFindBar::open);
    // Added to the window so the Find shortcut works wherever focus is inside it. The same action
    // also appears in the view's context menu.
    addAction(m_findAction);
}

void LogWindow::handleLogFrame()
{
    // The payload is read in place. The line is built before the handler returns. If neither
    // formatter yields a line, the frame is dropped without a trace.
    const QByteArray &payload = m_context.link.LastFrameData;
    // A number the catalogue does not hold still shows, as its number.
    if (const auto line = LogLine::format(payload, m_context.messages))
        addLine(*line);
    else if (const auto number = LogLine::formatUncatalogued(payload))
        addLine(*number);
}

void LogWindow::addLine(const QString &line)
{
    // Appended before the restart check. With clearing off, the marker line stays; with it on, the
    // marker is cleared with everything else.
    m_view->appendLine(line);
    // The page-down is posted, not run now, and happens only while auto-scroll is checked.
    if (m_autoScrollCheck->isChecked())
        m_view->postPageDown();
    // Lines are arriving, so the log is on, whatever was pressed last.
    m_logOffBanner->hide();
    // Only a restart marker goes on to clearing and the timer.
    if (!LogLine::isRestartMarker(line))
        return;
    // An emptied view says the log is off until the terminal's records come:
    // a terminal that restarts with its log off sends nothing more.
    if (m_clearOnRestartCheck->isChecked()) {
        m_view->clear();
        m_logOffBanner->show();
    }
    // The timer starts whether or not clearing is on, but only if the context supplied it.
    if (m_context.startRestartTimer)
        m_context.startRestartTimer();
}

void LogWindow::enableLog()
{
    // The operation object lives to the end of the function, covering the `Transact` call.
    const Link::Operation running(m_context.link, QStringLiteral("Включение лога"));
    m_context.link.Transact(Commands::logOutput(true));
    m_logOffBanner->hide();
}

void LogWindow::disableLog()
{
    const Link::Operation running(m_context.link, QStringLiteral("Выключение лога"));
    m_context.link.Transact(Commands::logOutput(false));
    // The banner follows the button. Any line that still arrives hides it again in `addLine`.
    m_logOffBanner->show();
}

void LogWindow::setPortFree(bool free)
{
    // `std::as_const` keeps the range-for from detaching the shared `QList`.
    for (QAction *a : std::as_const(m_portActions))
        a->setEnabled(free);
}

void LogWindow::clearLog()
{
    m_view->clear();
}

void LogWindow::findText(const QString &text, bool backward)
{
    // Empty search text never marks "not found". Otherwise the bar is flagged when `find` fails,
    // e.g. "abc" absent gives `setNotFound(true)`.
    m_findBar->setNotFound(!text.isEmpty() && !m_view->find(text, backward));
}

bool LogWindow::saveLog(const QString &fileName, QString *error) const
{
    QByteArray text = m_view->text().toUtf8();
#ifdef Q_OS_WIN
    // UTF-8 continuation bytes never equal '\n', so only line breaks are rewritten.
    text.replace("\n", "\r\n"); // the line ends Windows' editors expect, as a text file had them
#endif
    // Checked to the end: a full disk leaves the previous file as it was.
    return FileReplacement::replace(fileName, text, error);
}

void LogWindow::saveLogAs()
{
    // `chooseSaveFile`, when set, replaces the dialog.
    const QString fileName = chooseSaveFile
        ? chooseSaveFile()
        : QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить лог"), QStringLiteral("log.txt"),
            QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
    // A cancelled dialog gives an empty name, and the previous note stays as it was.
    if (fileName.isEmpty())
        return;
    QString error;
    const bool saved = saveLog(fileName, &error);
    // Said beside the log, where the user looks after pressing the button.
    m_saveNote->setText(saved ? QStringLiteral("Лог сохранён: %1 (строк: %2)").arg(fileName).arg(m_view->lineCount())
                              : QStringLiteral("Лог не сохранён в %1: %2").arg(fileName, error));
    m_saveNote->setToolTip(m_saveNote->text());
    QPalette palette = m_saveNote->palette();
    // Success takes the window's own text colour, so the red left by an earlier failure is reset.
    palette.setColor(QPalette::WindowText, saved ? this->palette().color(QPalette::WindowText) : QColor(176, 0, 0));
    m_saveNote->setPalette(palette);
}

void LogWindow::showEvent(QShowEvent *event)
{
    // Beside the main window on every show, as far as the screen allows.
    if (!event->spontaneous() && !isMaximized()) {
        QRect frame = ScreenFit::frameFor(*this, geometry());
        if (m_context.mainGeometry) {
            const QRect main = m_context.mainGeometry();
            // Only the top-left moves, to the main window's top-right corner. For example, a main
            // window at (100,50), 800 wide, gives (900,50).
            frame.moveTopLeft(QPoint(main.x() + main.width(), main.y()));
        }
        // `ScreenFit::place` applies the frame, keeping it on screen as far as it can.
        ScreenFit::place(*this, frame);
    }
    QWidget::showEvent(event);
}

void LogWindow::placeLogOffBanner()
{
    // Centred across the view, but its top is half the view's height below
    // the window's client top, as the tool has always placed it.
    m_logOffBanner->move(m_view->width() / 2 - m_logOffBanner->width() / 2, m_view->height() / 2);
}
