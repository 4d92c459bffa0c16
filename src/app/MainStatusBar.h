#pragma once

#include <QStatusBar>

class ElidedLabel;
class MessageHistory;
class Port;
class QAction;
class QLabel;
class QProgressBar;
class QToolButton;
class StatusLamp;

// The main window's status bar, left to right: the port's connection,
// transmit and receive lamps, the firmware text, the transfer error counts,
// how the last long operation ended, the progress of a configuration
// reading or writing and, while the port is closed, a button to choose one.
// All of them are permanent widgets, so a status tip never hides them; the
// tip shows in the place of the last outcome while the pointer rests on it.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    enum class Outcome { Done, Failed };

    explicit MainStatusBar(QWidget *parent = nullptr);

    // The transmit and receive lamps blink with this port's traffic.
    void watch(Port *port);
    // The lamp and the port button; a port open again after a loss (by any
    // way) takes the loss note away.
    void showPortOpen(bool open, const QString &portName = {});
    // The firmware the terminal came up with after a restart.
    void showFirmwareVersion(const QString &version);
    // The port's device went away, or came back: the lamp, and a note in
    // the firmware's place (the system's reason in its tooltip).
    void showPortLost(const QString &portName, const QString &reason);
    void showPortReturned(const QString &portName);
    void showTransferErrors(const QString &text);
    // Configuration values changed on the PC and not yet written; hidden at 0.
    void showChangedCount(int count);
    // How a long operation ended; stays until the next one ends, and is kept
    // in full among the recent messages.
    void showOutcome(const QString &text, Outcome outcome = Outcome::Done);
    QString outcome() const { return m_outcome; }
    // What runs now ("Чтение конфигурации: 17 из 38"), in the outcome's
    // place until it ends; empty: nothing runs.
    void showOperation(const QString &text);
    // The recent messages in full, to read and copy.
    MessageHistory *history() const { return m_history; }
    void showHistory();

    // What the port button offers while the port is closed.
    void setPortAction(QAction *action);
    // What the find button offers: beside the port button while the port
    // is closed, and after a first contact that got no answer.
    void setFindAction(QAction *action);
    void offerFind(bool offered);

    QProgressBar *progressBar() const { return m_progressBar; }
    // Right of the progress bar: the stop button of a reading or writing.
    void addTrailingWidget(QWidget *widget);

private:
    void showTip(const QString &tip);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The port lamp and what its tooltip says.
    void showPortLamp(bool open);
    void setPortNote(const QString &text, const QString &details);
    void showPortButtons(bool portClosed);

    StatusLamp *m_portLamp;
    StatusLamp *m_transmitLamp;
    StatusLamp *m_receiveLamp;
    ElidedLabel *m_firmwareLabel;
    QLabel *m_transferErrorsLabel;
    QLabel *m_changedLabel;
    ElidedLabel *m_outcomeLabel;
    QProgressBar *m_progressBar;
    QToolButton *m_portButton;
    QToolButton *m_findButton;
    bool m_findOffered = false;
    QToolButton *m_historyButton;
    MessageHistory *m_history;
    QString m_operation;
    int m_portButtonIndex = 0;
    QString m_outcome;
    Outcome m_outcomeKind = Outcome::Done;
    QString m_lostPort; // the port whose loss the firmware text tells of
};
