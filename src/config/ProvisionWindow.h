#pragma once

#include "ConfigProfile.h"
#include "ProvisionBatch.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class Link;
class PortPoller;
class QLabel;
class QPushButton;
class QTableWidget;
class TerminalWaiter;

// "Серийная настройка": one profile into terminal after terminal on the
// bench. The user chooses the profile (its values are listed), presses
// "Начать" and then only plugs terminals in and out: each is read (with a
// backup), written where it differs, checked, and its journal line shown in
// the table, while the large line says what to do next. "Стоп" ends the
// batch; during a terminal it ends that one as failed, with its line. A
// journal written earlier can be opened into the table.
class ProvisionWindow : public QDialog
{
    Q_OBJECT
public:
    ProvisionWindow(Link &link, const QString &backupFolder, QWidget *parent = nullptr);
    ~ProvisionWindow() override;

    // Waits for terminals on the link's port unless replaced (where finding
    // the port plugs in); the window does not own a waiter given here.
    void setWaiter(TerminalWaiter *waiter) { m_waiter = waiter; }

    // The file dialogs; tests answer them.
    std::function<QString()> chooseProfileFile;
    std::function<QString()> chooseJournalFile;
    // The journal of the next batch: a new file in the data folder unless replaced.
    std::function<QString()> journalPath;

    bool running() const { return m_running; }
    // A batch of this window has taken a terminal in hand.
    bool handledTerminals() const { return m_handled; }

public slots:
    void chooseProfile();
    void start();
    void stop();
    void openJournal();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showProfile(const QString &path);
    void addRecord(const ProvisionRecord &record);
    void showCounts();
    void say(const QString &text, bool failed = false);
    void updateButtons();

    Link &m_link;
    QString m_backupFolder;
    std::unique_ptr<PortPoller> m_poller;
    TerminalWaiter *m_waiter;
    std::optional<ConfigProfile> m_profile;
    ProvisionBatch::Counts m_counts;
    bool m_running = false;
    bool m_stop = false;
    bool m_handled = false;

    QLabel *m_profileLabel;
    QTableWidget *m_profileValues;
    QLabel *m_statusLabel;
    QTableWidget *m_journalTable;
    QLabel *m_countsLabel;
    QLabel *m_journalLabel;
    QPushButton *m_profileButton;
    QPushButton *m_startButton;
    QPushButton *m_stopButton;
    QPushButton *m_openJournalButton;
    QPushButton *m_closeButton;
};
