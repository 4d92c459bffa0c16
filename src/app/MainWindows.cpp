// The other windows of the program: created once, in this order, after the
// main window.
#include "MainWindow.h"

#include "calibration/AdcCalibrationDialog.h"
#include "config/TerminalParams.h"
#include "firmware/FirmwareWindow.h"
#include "link/Link.h"
#include "log/DebugWindow.h"
#include "log/LogWindow.h"
#include "log/MessagesWindow.h"
#include "selftest/SelfTest.h"
#include "selftest/TestPage.h"

#include <QAction>
#include <QLabel>

void MainWindow::createWindows()
{
    firmwareWindow = new FirmwareWindow(m_link, this);
    // A firmware run starts from zero counts in the error panel.
    if (!m_link.onTransferErrors)
        m_link.onTransferErrors = [this](const QString &text) { SBPanel4->setText(text); };
    connect(AFlash, &QAction::triggered, this, &MainWindow::AFlashExecute);

    const auto geometry = [this] { return frameGeometry(); };
    // The terminal's restart line starts the timer; a running timer keeps its time.
    const auto startRestartTimer = [this] {
        if (!tmr.isActive())
            tmr.start();
    };
    logWindow = std::make_unique<LogWindow>(LogWindow::Context { m_link, Messages, m_xml, startRestartTimer, geometry }, this);
    messagesWindow = std::make_unique<MessagesWindow>(Messages, geometry, this);
    debugWindow = std::make_unique<DebugWindow>(this);
    connect(ALogForm, &QAction::triggered, this, &MainWindow::ALogFormExecute);
    connect(AMessages, &QAction::triggered, this, &MainWindow::AMessagesExecute);
    connect(ADbgLog, &QAction::triggered, this, &MainWindow::ADbgLogExecute);

    adcCalibrationDialog = new AdcCalibrationDialog(params().adcValue, params().adcFactor, this);
    // The operator's ADC step opens the calibration dialog and asks whether it was saved.
    testPage->selfTest().interactive().CalibrateADC = [this] {
        adcCalibrationDialog->exec();
        return adcCalibrationDialog->Calibrated;
    };
}

void MainWindow::AFlashExecute()
{
    firmwareWindow->Execute();
}

void MainWindow::ALogFormExecute()
{
    logWindow->show();
    logWindow->raise();
    logWindow->activateWindow();
}

void MainWindow::AMessagesExecute()
{
    messagesWindow->FillList();
    messagesWindow->exec();
}

void MainWindow::ADbgLogExecute()
{
    debugWindow->show();
    debugWindow->raise();
}
