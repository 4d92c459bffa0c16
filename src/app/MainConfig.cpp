// The configuration page: the parameter objects, the grid and the four
// actions of its toolbar.
#include "MainWindow.h"

#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ParamsFile.h"
#include "config/TerminalParams.h"
#include "link/Link.h"

#include <QAction>
#include <QStatusBar>
#include <QToolButton>

void MainWindow::CreateParams()
{
    // The store is still open from the start of FormCreate: each object
    // loads its last saved value as it is created.
    m_params = std::make_unique<TerminalParams>(
        &m_xml, [this](const QByteArray &request) { return m_link.TransactProc ? m_link.TransactProc(request) : QByteArray(); });
    ParamCount = m_params->parameterCount();
    configActions = new ConfigActions(*m_params, *cxVGrid, PB, this);
    SB->addWidget(configActions->btnStop);
    connect(AReadConfig, &QAction::triggered, this, &MainWindow::AReadConfigExecute);
    connect(AWriteConfig, &QAction::triggered, this, &MainWindow::AWriteConfigExecute);
    connect(ALoadParams, &QAction::triggered, this, &MainWindow::tbParamsClick);
    connect(ASaveParams, &QAction::triggered, this, &MainWindow::ASaveParamsExecute);
}

void MainWindow::ParamsToGrid()
{
    ParamsFile::copyToCells(*m_params, *cxVGrid);
}

void MainWindow::AReadConfigExecute()
{
    m_link.BootloaderMode = false;
    configActions->readConfig();
}

void MainWindow::AWriteConfigExecute()
{
    configActions->writeConfig();
}

void MainWindow::ALoadParamsExecute()
{
    configActions->loadParams();
}

void MainWindow::ASaveParamsExecute()
{
    configActions->saveParams();
}

void MainWindow::tbParamsClick()
{
    ALoadParamsExecute();
}
