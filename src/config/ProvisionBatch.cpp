/*
 * Runs a batch of provisionings. It waits for a terminal, provisions it, appends the timestamped
 * record to the journal, counts the result, and waits for the terminal to leave before the next
 * one. A count of zero runs until stopped or the journal fails. The stop check and progress
 * reports are forwarded to the single TerminalProvisioning instance, which is reused for every
 * terminal. Every callback is optional.
 */
#include "ProvisionBatch.h"

#include "ProvisionJournal.h"
#include "TerminalWaiter.h"

ProvisionBatch::ProvisionBatch(
    Link &link, TerminalWaiter &waiter, const ConfigProfile &profile, const QString &backupFolder, ProvisionJournal &journal)
    : m_waiter(waiter)
    , m_journal(journal)
    , m_terminal(link, profile, backupFolder)
{
    m_terminal.stopRequested = [this] { return stop(); };
    m_terminal.onProgress = [this](TerminalProvisioning::Stage stage, int done, int total) {
        if (onProgress)
            onProgress(stage, done, total);
    };
}

ProvisionBatch::End ProvisionBatch::run()
{
    const TerminalWaiter::StopFn stopFn = [this] { return stop(); };
    // Counts include every result, failed or not, so count=3 ends after three journal records.
    while (count == 0 || m_counts.total() < count) {
        if (onWaitingForTerminal)
            onWaitingForTerminal();
        const std::optional<QString> port = m_waiter.waitForTerminal(stopFn);
        if (!port)
            return End::Stopped;
        if (onTerminal)
            onTerminal(*port);
        ProvisionRecord record = m_terminal.run(*port);
        record.time = now();
        // A record that cannot be journaled ends the batch before it is counted or reported.
        if (!m_journal.append(record)) {
            m_journalError = m_journal.errorString();
            return End::JournalFailed;
        }
        m_counts.add(record.result);
        if (onRecord)
            onRecord(record);
        // A stop raised during provisioning ends the batch after that record is kept.
        if (stop())
            return End::Stopped;
        // The last one asked for may stay where it is.
        if (count != 0 && m_counts.total() >= count)
            break;
        if (onWaitingUntilGone)
            onWaitingUntilGone(record.imei);
        if (!m_waiter.waitUntilGone(record.imei, stopFn))
            return End::Stopped;
    }
    return End::Done;
}
