#pragma once

#include "ProvisionRecord.h"
#include "TerminalProvisioning.h"

#include <QString>

#include <functional>

class ConfigProfile;
class Link;
class ProvisionJournal;
class TerminalWaiter;

// A batch: one profile into terminal after terminal on one bench. For each:
// wait until one answers, provision it, put its line in the journal, then
// wait until it has gone before looking for the next. A stop between
// terminals ends the batch; during one it ends that terminal as failed
// (its line says how far it got) and then the batch.
class ProvisionBatch
{
public:
    struct Counts
    {
        int written = 0;
        int alreadySet = 0;
        int failed = 0; // not kept included: the terminal does not hold the profile

        int total() const { return written + alreadySet + failed; }
        void add(ProvisionRecord::Result result)
        {
            written += result == ProvisionRecord::Result::Written;
            alreadySet += result == ProvisionRecord::Result::AlreadySet;
            failed += result == ProvisionRecord::Result::NotKept || result == ProvisionRecord::Result::Failed;
        }
    };
    enum class End {
        Done, // the number of terminals asked for is done
        Stopped,
        JournalFailed, // a line could not be written: journalError says why
    };

    ProvisionBatch(
        Link &link, TerminalWaiter &waiter, const ConfigProfile &profile, const QString &backupFolder, ProvisionJournal &journal);

    End run();

    int count = 0; // terminals to do; 0: until stopped
    std::function<bool()> stopRequested;
    std::function<void()> onWaitingForTerminal;
    std::function<void(const QString &port)> onTerminal; // one answered: its turn begins
    std::function<void(TerminalProvisioning::Stage stage, int done, int total)> onProgress;
    std::function<void(const ProvisionRecord &record)> onRecord; // its line is in the journal
    std::function<void(const QString &imei)> onWaitingUntilGone;
    // The clock of the records; the system's unless replaced.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    const Counts &counts() const { return m_counts; }
    QString journalError() const { return m_journalError; }

private:
    bool stop() const { return stopRequested && stopRequested(); }

    TerminalWaiter &m_waiter;
    ProvisionJournal &m_journal;
    TerminalProvisioning m_terminal;
    Counts m_counts;
    QString m_journalError;
};
