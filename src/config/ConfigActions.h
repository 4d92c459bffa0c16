#pragma once

#include "ConfigResult.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>

class ConfigGrid;
class ConfigProgress;
class QProgressBar;
class QWidget;
class TerminalParams;

// The four actions of the configuration page: reading and writing the
// terminal with the progress bar and a "Стоп" button, loading and saving the
// stored configuration. Failures are shown in a message box over the grid.
// Each cell is marked by where its value came from: changed since the last
// reading or writing, or not read.
class ConfigActions : public QObject
{
    Q_OBJECT
public:
    enum class Operation { Read, Write, Load, Save };

    ConfigActions(TerminalParams &params, ConfigGrid &grid, QProgressBar *progressBar, QObject *parent = nullptr);
    ~ConfigActions() override;

    // How the run ended (Cancelled when another is under way).
    ConfigResult readConfig();
    // A complete writing then reads back what it sent (result.check); values
    // the terminal did not keep are named in the result, not in a box.
    ConfigResult writeConfig();
    void loadParams();
    void saveParams();

    // A reading or writing is under way (the actions do not start another).
    bool busy() const { return m_busy; }
    // Shown beside the progress bar while a reading or writing runs.
    // Owned by the status bar it is placed in; freed here if never placed.
    QToolButton *stopButton() const { return m_stopButton; }
    // How a failure reaches the user: a message box over the grid unless replaced.
    std::function<void(const QString &text)> showError;
    // Asked before a writing would send values neither read nor loaded, and
    // before an action would drop the values changed on the page; true goes
    // on. A question box whose default is No unless replaced.
    std::function<bool(const QString &question)> confirm;

    // What a reading of the terminal does to the changed values, as asked.
    static inline const QString ReadOverChanges = QStringLiteral("Прочитать конфигурацию из терминала и заменить их");
    // Before an action that replaces or drops the values changed on the page:
    // true when there are none, or the user agrees to "Изменено значений: N.
    // <action>?". What is being typed counts as changed.
    bool mayDropChanges(const QString &action);

    // Another terminal may be on the port now: values read from the old one
    // are no longer known to be the terminal's and show as not read; values
    // changed on the PC stay changed.
    void forgetTerminal();

    // Parameters edited or loaded since the last reading or writing.
    int changedCount() const;
    // Marks every cell by its parameter's origin and tells the changed count.
    void showOrigins();

signals:
    // How an action ended, for the status bar (a failure has been shown too).
    void finished(ConfigActions::Operation operation, const ConfigResult &result);
    void changedCountChanged(int count);
    // A reading or writing (or the check after a writing) has moved done of
    // its total values.
    void counted(int done, int total);
    // A writing went through; the values it sent are being read back.
    void checking();

private:
    template <class Run> ConfigResult runWithProgress(Operation operation, Run run);
    void report(Operation operation, const ConfigResult &result);
    // Reads back what a complete writing sent; the values the terminal did
    // not keep are named in the result's error and stay changes.
    void checkWriting(ConfigResult &written, ConfigProgress &progress);
    // A cell the user typed into: its parameter is a change, unless it now
    // holds what the terminal does.
    void takeEdit(const QString &row, int editor);
    // The rows a full writing would send that were neither read nor loaded.
    QStringList unreadRows() const;

    TerminalParams &m_params;
    ConfigGrid &m_grid;
    QProgressBar *m_progressBar;
    QPointer<QToolButton> m_stopButton;
    bool m_busy = false;
    bool m_stop = false;
};
