// After the terminal restarts: back to the configuration page and show the
// firmware it came up with.
#include "MainWindow.h"

#include "config/TerminalParams.h"
#include "config/Win1251.h"
#include "link/Link.h"

#include <QLabel>
#include <QTabWidget>

void MainWindow::tmrTimer()
{
    if (m_link.BootloaderMode) {
        tmr.stop();
        return;
    }
    // A closed port (a failed reopening for the modem view) keeps the timer
    // going until the port is back.
    if (!Com || !Com->isOpen())
        return;
    PC->setCurrentIndex(0);
    tmr.stop();
    SBPanel3->setText(readFirmwareVersion());
}

QString MainWindow::readFirmwareVersion()
{
    return Win1251::decode(m_params->firmwareVersion.readFromTerminal());
}
