#include "ConfigActions.h"

#include "ConfigGrid.h"
#include "ConfigProgress.h"
#include "ConfigReader.h"
#include "ConfigWriter.h"
#include "ParamsFile.h"
#include "TerminalParams.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolButton>

ConfigActions::ConfigActions(TerminalParams &params, ConfigGrid &grid, QProgressBar *progressBar, QObject *parent)
    : QObject(parent)
    , m_params(params)
    , m_grid(grid)
    , m_progressBar(progressBar)
    , m_stopButton(new QToolButton)
{
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setText(QStringLiteral("Стоп"));
    m_stopButton->setToolTip(QStringLiteral("Остановить после текущего запроса"));
    m_stopButton->setVisible(false);
    connect(m_stopButton, &QToolButton::clicked, this, [this] { m_stop = true; });
    showError = [this](const QString &text) { QMessageBox::critical(&m_grid, QStringLiteral("Ошибка"), text); };
}

ConfigActions::~ConfigActions()
{
    if (m_stopButton && !m_stopButton->parent())
        delete m_stopButton;
}

template <class Run> void ConfigActions::runWithProgress(Operation operation, Run run)
{
    // A second run inside the first (its waits let the toolbar work) would
    // interleave two sequences on one line.
    if (m_busy)
        return;
    m_busy = true;
    m_stop = false;
    m_stopButton->setVisible(true);
    ConfigProgress progress(
        m_params.parameterCount(),
        [this](int position) {
            if (m_progressBar)
                m_progressBar->setValue(position);
            QCoreApplication::processEvents();
        },
        [this] { return m_stop; });
    const ConfigResult result = run(progress);
    m_stopButton->setVisible(false);
    m_busy = false;
    report(operation, result);
}

void ConfigActions::report(Operation operation, const ConfigResult &result)
{
    if (result.outcome == ConfigResult::Failed) {
        // The cell keeps what the user typed, and the focus goes there to mend it.
        if (!result.cell.row.isEmpty())
            m_grid.focusCell(result.cell);
        showError(result.error);
    }
    emit finished(operation, result);
}

void ConfigActions::readConfig()
{
    runWithProgress(Operation::Read, [this](ConfigProgress &p) { return ConfigReader::run(m_params, m_grid, p); });
}

void ConfigActions::writeConfig()
{
    runWithProgress(Operation::Write, [this](ConfigProgress &p) { return ConfigWriter::run(m_params, m_grid, p); });
}

void ConfigActions::loadParams()
{
    report(Operation::Load, ParamsFile::load(m_params, m_grid));
}

void ConfigActions::saveParams()
{
    report(Operation::Save, ParamsFile::save(m_params, m_grid));
}
