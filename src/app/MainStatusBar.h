#pragma once

#include <QStatusBar>

class Port;
class QLabel;
class QProgressBar;
class StatusLamp;

// The main window's status bar, left to right: the port's connection,
// transmit and receive lamps, the firmware text, the transfer error counts
// and the progress of a configuration reading or writing. All of them are
// permanent widgets, so a status tip shown over the bar never hides them.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    // The transmit and receive lamps blink with this port's traffic.
    void watch(Port *port);
    void showPortOpen(bool open);
    // The firmware the terminal came up with after a restart.
    void showFirmwareVersion(const QString &version);
    // The port's device went away, or came back: the lamp, and a note in
    // the firmware's place.
    void showPortLost(const QString &portName, const QString &reason);
    void showPortReturned(const QString &portName);
    void showTransferErrors(const QString &text);

    QProgressBar *progressBar() const { return m_progressBar; }
    // Right of the progress bar: the stop button of a reading or writing.
    void addTrailingWidget(QWidget *widget);

private:
    StatusLamp *m_portLamp;
    StatusLamp *m_transmitLamp;
    StatusLamp *m_receiveLamp;
    QLabel *m_firmwareLabel;
    QLabel *m_transferErrorsLabel;
    QProgressBar *m_progressBar;
};
