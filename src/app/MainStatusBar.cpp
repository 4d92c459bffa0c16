#include "MainStatusBar.h"

#include "StatusLamp.h"
#include "link/Port.h"

#include <QLabel>
#include <QProgressBar>

namespace {
constexpr int Height = 20;
constexpr int FirmwareWidth = 210;
constexpr int TransferErrorsWidth = 190;
} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_portLamp(new StatusLamp(Qt::red, QString(), this))
    , m_transmitLamp(new StatusLamp(Qt::green, QStringLiteral("TX"), this))
    , m_receiveLamp(new StatusLamp(Qt::blue, QStringLiteral("RX"), this))
    , m_firmwareLabel(new QLabel(this))
    , m_transferErrorsLabel(new QLabel(QStringLiteral("Ошибок передачи 0  CRC 0"), this))
    , m_progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(Height);
    setSizeGripEnabled(false);
    m_portLamp->setObjectName(QStringLiteral("portLamp"));
    m_transmitLamp->setObjectName(QStringLiteral("transmitLamp"));
    m_receiveLamp->setObjectName(QStringLiteral("receiveLamp"));
    m_firmwareLabel->setObjectName(QStringLiteral("firmwareLabel"));
    m_firmwareLabel->setFixedWidth(FirmwareWidth);
    m_transferErrorsLabel->setObjectName(QStringLiteral("transferErrorsLabel"));
    m_transferErrorsLabel->setFixedWidth(TransferErrorsWidth);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_portLamp, m_transmitLamp, m_receiveLamp, m_firmwareLabel, m_transferErrorsLabel })
        addPermanentWidget(w);
    addPermanentWidget(m_progressBar, 1);
}

void MainStatusBar::watch(Port *port)
{
    connect(port, &Port::transmitted, m_transmitLamp, &StatusLamp::blink);
    connect(port, &Port::received, m_receiveLamp, &StatusLamp::blink);
}

void MainStatusBar::showPortOpen(bool open)
{
    m_portLamp->setLit(open);
}

void MainStatusBar::showFirmwareVersion(const QString &version)
{
    m_firmwareLabel->setText(version);
}

void MainStatusBar::showPortLost(const QString &portName, const QString &reason)
{
    m_portLamp->setLit(false);
    m_firmwareLabel->setText(QStringLiteral("Порт %1 отключён: %2").arg(portName, reason));
}

void MainStatusBar::showPortReturned(const QString &portName)
{
    m_portLamp->setLit(true);
    m_firmwareLabel->setText(QStringLiteral("Порт %1 снова открыт").arg(portName));
}

void MainStatusBar::showTransferErrors(const QString &text)
{
    m_transferErrorsLabel->setText(text);
}

void MainStatusBar::addTrailingWidget(QWidget *widget)
{
    addPermanentWidget(widget);
}
