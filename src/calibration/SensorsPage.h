#pragma once

#include "FuelTable.h"

#include <QList>
#include <QWidget>

#include <functional>

class DigitalInputsParameter;
class FuelChart;
class Link;
class QAction;
class QLabel;
class QPushButton;
class QLineEdit;
class QStandardItemModel;
class QTableView;

// The page "Датчики": the names of the four digital inputs and the fuel
// level sensor's calibration table with its live reading and chart.
class SensorsPage : public QWidget
{
    Q_OBJECT
public:
    // Columns of the table.
    enum Column { NumberColumn, AdcColumn, LitresColumn, ColumnCount };

    explicit SensorsPage(Link &link, QWidget *parent = nullptr);

    // The page is entered: show the input names of names and keep it.
    void showSensorNames(DigitalInputsParameter &names);

    // Another operation holds the port (false): what uses it waits.
    void setPortFree(bool free);

    // Shows a problem to the user; a message box unless replaced (tests, scripts).
    std::function<void(const QString &text)> showError;

public slots:
    void saveSensorNames();
    // Shows the sensor's present reading below the table.
    void refreshReading();
    // Puts the sensor's present ADC value into the focused row.
    void fillAdcFromSensor();
    void insertPoint();
    void removePoint();
    void readTable();
    void writeTable();
    void clearFuelTable();

signals:
    // The input names were saved; they label the inputs in the configuration grid.
    void sensorNamesSaved(const QStringList &names);
    // Reading or writing the fuel table ended: how, for the status bar.
    void tableOperationEnded(const QString &summary, bool succeeded);

private:
    QWidget *createNamesGroup();
    QWidget *createTableGroup();
    QWidget *createToolBar();
    int pointCount() const;
    void appendRow(const QVariant &adc, const QVariant &litres);
    void commitOpenEditor();
    void updateActions();
    // The table rows as the user sees them, for the write.
    QList<FuelRow> rows() const;

    Link &m_link;
    FuelTable m_table;
    bool m_portFree = true;
    QPushButton *m_refreshButton = nullptr;
    DigitalInputsParameter *m_sensorNames = nullptr; // not owned; none until the page is first entered
    bool m_writing = false;

    QList<QLineEdit *> m_nameEdits;
    QTableView *m_tableView = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_fuelLabel = nullptr;
    QLabel *m_adcLabel = nullptr;
    FuelChart *m_fuelChart = nullptr;
    QAction *m_insertPointAction = nullptr;
    QAction *m_removePointAction = nullptr;
    QAction *m_readTableAction = nullptr;
    QAction *m_writeTableAction = nullptr;
    QAction *m_clearTableAction = nullptr;
};
