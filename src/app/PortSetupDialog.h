#pragma once

#include "link/Port.h"
#include "link/PortScan.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The serial port setup dialog "Setup": port, speed, data bits, stop bits,
// parity and flow control, prefilled from the port's settings. "OK" gives
// the choices back through settings(); "Cancel" leaves them alone.
class PortSetupDialog : public QDialog
{
    Q_OBJECT
public:
    // problem: why the last attempt to open the port failed, shown below the
    // fields; empty on the first showing.
    PortSetupDialog(const Port::Settings &settings, const QString &problem, QWidget *parent = nullptr);

    // The choices, starting from the settings the dialog was given.
    Port::Settings settings() const;

    // Scans the ports at the rate in the fields first.
    using Finder = std::function<PortScan::Report(qint32 storedRate)>;
    void setFinder(Finder finder);

public slots:
    // "Найти терминал".
    void findTerminal();

private:
    void showDescription();
    void showFound(const PortScan::Report &report);

    Port::Settings m_initial;
    QComboBox *m_port;
    QLabel *m_description;
    QComboBox *m_baud;
    QComboBox *m_dataBits;
    QComboBox *m_stopBits;
    QComboBox *m_parity;
    QComboBox *m_flow;
    QPushButton *m_findButton;
    QLabel *m_found;
    Finder m_finder;
};
