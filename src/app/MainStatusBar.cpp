/*
 * Builds the status bar's widgets and lays them out as permanent widgets in a fixed left-to-right
 * order, so QStatusBar's own messages never cover them. The stretching outcome label shows one of
 * three texts, in this priority: the current status tip (from messageChanged), the running
 * operation, then the last outcome. The firmware label also carries the port-loss note.
 * showPortLost records m_lostPort, showPortOpen or showPortReturned ends the note, and
 * showFirmwareVersion replaces it. The port and find buttons show while the port is closed, and
 * the find button also shows while offerFind(true) holds. Every non-empty outcome goes into the
 * message history, which opens from the history button or a click on the outcome label.
 */
#include "MainStatusBar.h"

#include "ElidedLabel.h"
#include "MessageHistory.h"
#include "StatusLamp.h"
#include "link/Port.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace {
// The bar's fixed height in pixels, and the widest each width-limited widget may grow.
constexpr int Height = 20;
constexpr int FirmwareWidth = 210;
constexpr int TransferErrorsWidth = 190;
constexpr int ProgressWidth = 160;
// Only a failed outcome gets this colour, and only while no tip or operation covers it.
const QColor FailedColor(176, 0, 0);
} // namespace

// All widgets are children of the bar, so they go when it goes; their places are fixed at the end
// of the constructor.
MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_portLamp(new StatusLamp(Qt::red, QString(), this))
    , m_transmitLamp(new StatusLamp(Qt::green, QStringLiteral("TX"), this))
    , m_receiveLamp(new StatusLamp(Qt::blue, QStringLiteral("RX"), this))
    , m_firmwareLabel(new ElidedLabel(this))
    , m_transferErrorsLabel(new QLabel(QStringLiteral("Ошибок передачи 0  CRC 0"), this))
    , m_changedLabel(new QLabel(this))
    , m_outcomeLabel(new ElidedLabel(this))
    , m_progressBar(new QProgressBar(this))
    , m_portButton(new QToolButton(this))
    , m_findButton(new QToolButton(this))
    , m_historyButton(new QToolButton(this))
    , m_history(new MessageHistory(this))
{
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(Height);
    setSizeGripEnabled(false);
    m_portLamp->setObjectName(QStringLiteral("portLamp"));
    m_portLamp->setAccessibleName(QStringLiteral("Порт"));
    m_transmitLamp->setObjectName(QStringLiteral("transmitLamp"));
    m_transmitLamp->setAccessibleName(QStringLiteral("Передача (TX)"));
    m_transmitLamp->setToolTip(QStringLiteral("Передача (TX): мигает, когда программа посылает данные терминалу"));
    m_receiveLamp->setObjectName(QStringLiteral("receiveLamp"));
    m_receiveLamp->setAccessibleName(QStringLiteral("Приём (RX)"));
    m_receiveLamp->setToolTip(QStringLiteral("Приём (RX): мигает, когда от терминала приходят данные"));
    // The lamp starts unlit, with the "Порт закрыт" tooltip, until a port is reported open.
    showPortLamp(false);
    m_firmwareLabel->setObjectName(QStringLiteral("firmwareLabel"));
    // Only as wide as its text, and none while it has none.
    m_firmwareLabel->setMaximumWidth(FirmwareWidth);
    m_firmwareLabel->setVisible(false);
    m_transferErrorsLabel->setObjectName(QStringLiteral("transferErrorsLabel"));
    m_transferErrorsLabel->setFixedWidth(TransferErrorsWidth);
    m_changedLabel->setObjectName(QStringLiteral("changedLabel"));
    m_changedLabel->setToolTip(QStringLiteral("Значения, изменённые после последнего чтения или записи"));
    m_changedLabel->setVisible(false);
    m_outcomeLabel->setObjectName(QStringLiteral("outcomeLabel"));
    m_outcomeLabel->setCursor(Qt::PointingHandCursor);
    // Lets eventFilter turn a click on the label into showHistory.
    m_outcomeLabel->installEventFilter(this);
    m_historyButton->setObjectName(QStringLiteral("historyButton"));
    m_historyButton->setAutoRaise(true);
    m_historyButton->setText(QStringLiteral("История"));
    m_historyButton->setToolTip(QStringLiteral("Последние сообщения полностью"));
    m_historyButton->setAccessibleName(m_history->windowTitle());
    connect(m_historyButton, &QToolButton::clicked, this, &MainStatusBar::showHistory);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumWidth(ProgressWidth);
    // An idle bar takes no room from the words.
    m_progressBar->setVisible(false);
    // The bar appears only while its value is above 0, so resetting it to 0 hides it again. The
    // connection's context is the bar itself.
    connect(
        m_progressBar, &QProgressBar::valueChanged, m_progressBar, [this](int value) { m_progressBar->setVisible(value > 0); });
    m_portButton->setObjectName(QStringLiteral("portButton"));
    m_portButton->setAutoRaise(true);
    m_portButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_portButton->setVisible(false);
    m_findButton->setObjectName(QStringLiteral("findButton"));
    m_findButton->setAutoRaise(true);
    m_findButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_findButton->setVisible(false);
    // Each insertPermanentWidget returns where the widget went, and +1 is the next slot. With no
    // permanent widgets before, the six go to 0–5, the outcome label to 6, history 7, progress 8,
    // the port button 9 and the find button 10.
    int index = 0;
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_portLamp, m_transmitLamp, m_receiveLamp, m_firmwareLabel, m_transferErrorsLabel, m_changedLabel })
        index = insertPermanentWidget(index, w) + 1;
    // The words get all the room the others leave.
    index = insertPermanentWidget(index, m_outcomeLabel, 1) + 1;
    index = insertPermanentWidget(index, m_historyButton) + 1;
    index = insertPermanentWidget(index, m_progressBar) + 1;
    // Kept so addTrailingWidget can insert just before the port button.
    m_portButtonIndex = insertPermanentWidget(index, m_portButton);
    insertPermanentWidget(m_portButtonIndex + 1, m_findButton);
    // The bar's own message area lies under the permanent widgets; a tip
    // is shown where it can be read.
    connect(this, &QStatusBar::messageChanged, this, &MainStatusBar::showTip);
}

void MainStatusBar::watch(Port *port)
{
    // Each transmitted or received signal from the port blinks the matching lamp once.
    connect(port, &Port::transmitted, m_transmitLamp, &StatusLamp::blink);
    connect(port, &Port::received, m_receiveLamp, &StatusLamp::blink);
}

void MainStatusBar::showPortLamp(bool open)
{
    m_portLamp->setLit(open);
    const QString state = open ? QStringLiteral("Порт открыт") : QStringLiteral("Порт закрыт");
    m_portLamp->setToolTip(state);
    m_portLamp->setAccessibleDescription(state);
}

void MainStatusBar::showPortOpen(bool open, const QString &portName)
{
    showPortLamp(open);
    showPortButtons(!open);
    // A closed port only updates the lamp and buttons. An open one with no loss note has nothing
    // more to change.
    if (!open || m_lostPort.isEmpty())
        return;
    // Back again only if it is the port that went; another port chosen
    // after a loss just ends the note.
    const QString lost = m_lostPort; // showPortReturned() clears it
    if (portName.isEmpty() || portName == lost)
        showPortReturned(lost);
    else {
        m_lostPort.clear();
        setPortNote({}, {});
    }
}

void MainStatusBar::showFirmwareVersion(const QString &version)
{
    // Clearing the loss first keeps a later showPortOpen from turning the version into a
    // "returned" note.
    m_lostPort.clear();
    setPortNote(version, version);
}

void MainStatusBar::showPortLost(const QString &portName, const QString &reason)
{
    showPortLamp(false);
    showPortButtons(true);
    m_lostPort = portName;
    const QString note = QStringLiteral("Порт %1 отключён").arg(portName);
    // For port COM3 with reason "X", the label reads "Порт COM3 отключён" and the tooltip "Порт
    // COM3 отключён: X". With no reason, both are the same.
    setPortNote(note, reason.isEmpty() ? note : note + QStringLiteral(": ") + reason);
}

void MainStatusBar::showPortReturned(const QString &portName)
{
    showPortLamp(true);
    showPortButtons(false);
    m_lostPort.clear();
    const QString note = QStringLiteral("Порт %1 снова открыт").arg(portName);
    setPortNote(note, note);
}

void MainStatusBar::setPortNote(const QString &text, const QString &details)
{
    m_firmwareLabel->setText(text);
    m_firmwareLabel->setToolTip(details);
    // The minimum width is the text's advance plus the side margins plus 2, capped at
    // FirmwareWidth. Text 150 px wide with zero margins gives 152. Text 300 px wide gives 210.
    // Empty text hides the label.
    const int margins = m_firmwareLabel->contentsMargins().left() + m_firmwareLabel->contentsMargins().right() + 2;
    m_firmwareLabel->setMinimumWidth(qMin(FirmwareWidth, m_firmwareLabel->fontMetrics().horizontalAdvance(text) + margins));
    m_firmwareLabel->setVisible(!text.isEmpty());
}

void MainStatusBar::showTransferErrors(const QString &text)
{
    m_transferErrorsLabel->setText(text);
}

void MainStatusBar::showOutcome(const QString &text, Outcome outcome)
{
    // Empty text clears the outcome without a history entry. Going through currentMessage keeps a
    // status tip that is already shown on top.
    m_outcome = text;
    m_outcomeKind = outcome;
    if (!text.isEmpty())
        m_history->add(text);
    showTip(currentMessage());
}

void MainStatusBar::showOperation(const QString &text)
{
    // Empty text means nothing runs, and the outcome shows again.
    m_operation = text;
    showTip(currentMessage());
}

void MainStatusBar::showHistory()
{
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The words shown are a button too: a click shows them all.
    if (watched == m_outcomeLabel && event->type() == QEvent::MouseButtonRelease)
        showHistory();
    // The base filter's result is returned, so the label still receives its release.
    return QStatusBar::eventFilter(watched, event);
}

void MainStatusBar::showTip(const QString &tip)
{
    const bool tipShown = !tip.isEmpty() || !m_operation.isEmpty();
    // The priority is tip, then operation, then outcome.
    const QString text = !tip.isEmpty() ? tip : !m_operation.isEmpty() ? m_operation : m_outcome;
    m_outcomeLabel->setText(text);
    m_outcomeLabel->setToolTip(text);
    QPalette palette = m_outcomeLabel->palette();
    // Red only when the outcome itself is shown and it failed. A tip over a failed outcome is
    // drawn in the bar's own text colour.
    const bool failed = !tipShown && m_outcomeKind == Outcome::Failed;
    palette.setColor(QPalette::WindowText, failed ? FailedColor : this->palette().color(QPalette::WindowText));
    m_outcomeLabel->setPalette(palette);
}

void MainStatusBar::setPortAction(QAction *action)
{
    m_portButton->setDefaultAction(action);
}

void MainStatusBar::setFindAction(QAction *action)
{
    m_findButton->setDefaultAction(action);
}

void MainStatusBar::offerFind(bool offered)
{
    m_findOffered = offered;
    // isVisibleTo(this) reads the port button's own visibility relative to the bar, so this also
    // holds while the bar itself is hidden.
    m_findButton->setVisible(m_findOffered || m_portButton->isVisibleTo(this));
}

void MainStatusBar::showPortButtons(bool portClosed)
{
    m_portButton->setVisible(portClosed);
    // An offered find button stays visible when the port opens and the port button goes.
    m_findButton->setVisible(portClosed || m_findOffered);
}

void MainStatusBar::showChangedCount(int count)
{
    m_changedLabel->setText(QStringLiteral("Изменено: %1").arg(count));
    // A count of 0 or less hides the label.
    m_changedLabel->setVisible(count > 0);
}

void MainStatusBar::addTrailingWidget(QWidget *widget)
{
    // Beside the progress bar, before the port button.
    insertPermanentWidget(m_portButtonIndex++, widget);
}
