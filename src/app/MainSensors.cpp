// The sensors page: the fuel table frame, whose input names label the
// digital inputs in the configuration grid.
#include "MainWindow.h"

#include "calibration/SensorsPage.h"
#include "config/ConfigBinding.h"
#include "config/ConfigGrid.h"

#include <QVBoxLayout>

void MainWindow::buildSensorPage()
{
    sensorsPage = new SensorsPage(m_link, TS5);
    sensorsPage->setObjectName(QStringLiteral("sensorsPage"));
    auto *layout = new QVBoxLayout(TS5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sensorsPage);
    connect(sensorsPage, &SensorsPage::sensorNamesSaved, this, [this](const QStringList &names) {
        for (int k = 0; k < names.size(); ++k)
            cxVGrid->setCaption({ ConfigBinding::DigitalSensorsRow, k }, names[k]);
    });
}

void MainWindow::SensorFrame1ToolButton7Click()
{
    sensorsPage->clearFuelTable();
}
