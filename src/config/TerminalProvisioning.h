#pragma once

#include "ProvisionRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class ConfigProfile;
class Link;

// One terminal of a batch: reads it whole (a backup is kept, as after every
// complete reading), compares it with the profile, writes the values that
// differ (identity values never), reads back what went and compares again.
// The parameter objects are its own: the configuration page is not touched.
// Whatever happens, the record says it, and a writing cut short names what
// the terminal took and what not.
class TerminalProvisioning
{
public:
    enum class Stage { Reading, Writing, Checking };

    // profile: checked already (ok()); backupFolder: as ConfigBackups::store takes it.
    TerminalProvisioning(Link &link, const ConfigProfile &profile, QString backupFolder);

    // port: names the terminal's line in the record.
    ProvisionRecord run(const QString &port);

    // Asked between requests; true ends the terminal as failed after the
    // request in flight.
    std::function<bool()> stopRequested;
    // A stage has moved done of its total values.
    std::function<void(Stage stage, int done, int total)> onProgress;

private:
    std::optional<QByteArray> transact(const QByteArray &request);
    // Why the terminal's line ended: the first unanswered request, or the stop.
    QString unanswered(const char *doing) const;

    Link &m_link;
    const ConfigProfile &m_profile;
    QString m_backupFolder;
    std::optional<quint8> m_unanswered; // code of the first request without an answer
    bool m_refused = false; // it was answered with negative replies only
    bool m_stopped = false;
};
