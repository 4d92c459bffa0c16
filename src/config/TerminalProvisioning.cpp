/*
 * Provisions one terminal. It reads every parameter into its own TerminalParams and cells, backs
 * that reading up and compares it with the profile's JSON. It then writes only the keys that
 * differ, confirms the same IMEI still answers, and reads the written values back. All traffic
 * goes through transact, which keeps the first unanswered request code and whether it was refused,
 * so unanswered() can say why a stage ended; the progress stop callback latches m_stopped.
 */
#include "TerminalProvisioning.h"

#include "CellMap.h"
#include "ConfigBackups.h"
#include "ConfigDiff.h"
#include "ConfigJson.h"
#include "ConfigProfile.h"
#include "ConfigProgress.h"
#include "ConfigReader.h"
#include "ConfigWriter.h"
#include "ParamsFile.h"
#include "TerminalParams.h"
#include "WriteCheck.h"
#include "link/Commands.h"
#include "link/Link.h"
#include "link/Port.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The parameter a request is for.
QString parameterName(quint8 code)
{
    // Codes at or above Commands::WriteOffset are looked up as write codes and lower ones as read
    // codes; a code with no declaration falls back to the command's own name.
    const ParamDecl *p = code >= Commands::WriteOffset ? ParamDecls::byWriteCode(code) : ParamDecls::byReadCode(code);
    return p ? p->name() : Commands::name(code);
}

// What a writing cut short left in the terminal.
QString writtenSoFar(const ConfigResult &written)
{
    if (written.sent.isEmpty())
        return QStringLiteral("nothing written");
    // Example: sent holding A and B with total 5 gives "written 2 of 5: A, B".
    return QStringLiteral("written %1 of %2: %3")
        .arg(written.sent.size())
        .arg(written.total)
        .arg(written.sent.join(QStringLiteral(", ")));
}

// The record is taken by value, so what was already filled in (port, identity, backup) stays in
// the failed record.
ProvisionRecord failed(ProvisionRecord r, const QString &reason)
{
    r.result = ProvisionRecord::Result::Failed;
    r.detail = reason;
    return r;
}
} // namespace

TerminalProvisioning::TerminalProvisioning(Link &link, const ConfigProfile &profile, QString backupFolder)
    : m_link(link)
    , m_profile(profile)
    , m_backupFolder(std::move(backupFolder))
{
}

std::optional<QByteArray> TerminalProvisioning::transact(const QByteArray &request)
{
    std::optional<QByteArray> reply = m_link.exchange(request);
    // Only the first failure is recorded, so later silent requests cannot hide where the trouble
    // began; request.at(0) needs a non-empty request.
    if (!reply && !m_unanswered) {
        m_unanswered = static_cast<quint8>(request.at(0));
        m_refused = m_link.lastTransaction().refused();
    }
    return reply;
}

QString TerminalProvisioning::unanswered(const char *doing) const
{
    // A stop is reported as such only when no request went unanswered; otherwise the unanswered
    // request is the reason.
    if (m_stopped && !m_unanswered)
        return QStringLiteral("stopped by the user while %1").arg(QString::fromLatin1(doing));
    const QString what = m_unanswered ? parameterName(*m_unanswered) : QStringLiteral("a request");
    // A closed or missing port is checked before refusal, so a vanished port is never reported as
    // a refusal.
    if (!m_link.port() || !m_link.port()->isOpen())
        return QStringLiteral("the port went away while %1 %2").arg(QString::fromLatin1(doing), what);
    if (m_refused)
        return QStringLiteral("the terminal refused %1 %2").arg(QString::fromLatin1(doing), what);
    return QStringLiteral("no answer while %1 %2").arg(QString::fromLatin1(doing), what);
}

ProvisionRecord TerminalProvisioning::run(const QString &port)
{
    // The failure state is reset on each run because one object can run for terminal after
    // terminal.
    m_unanswered.reset();
    m_refused = false;
    m_stopped = false;
    ProvisionRecord r;
    r.port = port;
    // With no store, nothing is loaded from or saved to the settings file; every request the
    // objects make goes through transact.
    TerminalParams params(nullptr, [this](const QByteArray &request) { return transact(request); });
    CellMap cells;
    ParamsFile::copyToCells(params, cells);
    Stage stage = Stage::Reading;
    ConfigProgress progress(static_cast<int>(ConfigTable::readOrder().size()), {}, [this] {
        // The stop latches: once a stop is seen, later calls keep returning true even if
        // stopRequested changes.
        m_stopped = m_stopped || (stopRequested && stopRequested());
        return m_stopped;
    });
    // stage is captured by reference, so progress is reported under whichever stage is current
    // when it is counted.
    progress.onCounted = [&](int done, int total) {
        if (onProgress)
            onProgress(stage, done, total);
    };

    const ConfigResult read = ConfigReader::run(params, cells, progress);
    // The identity values are taken before the outcome is checked, so a failed reading still
    // records whatever identity arrived.
    r.imei = cells.value(ConfigTable::cell(ParamId::Imei)).toString();
    r.serialNumber = cells.value(ConfigTable::cell(ParamId::SerialNumber)).toString();
    r.firmwareVersion = cells.value(ConfigTable::cell(ParamId::FirmwareVersion)).toString();
    if (read.outcome != ConfigResult::Done)
        return failed(r, unanswered("reading") + QStringLiteral("; nothing written"));

    const OrderedJson held = ConfigJson::fromConfig(params, cells);
    const BackupResult backup = ConfigBackups::store(m_backupFolder, held);
    if (backup.outcome == BackupResult::Failed)
        return failed(r, QStringLiteral("no backup: %1; nothing written").arg(backup.error));
    // The backup is recorded as a path relative to the backup folder.
    r.backup = QDir(QFileInfo(m_backupFolder).absoluteFilePath()).relativeFilePath(QFileInfo(backup.path).absoluteFilePath());

    const QList<ConfigDifference> differences = ConfigDiff::compare(held.toObject(), m_profile.json);
    if (differences.isEmpty()) {
        r.result = ProvisionRecord::Result::AlreadySet;
        return r;
    }
    QList<CellRef> taken;
    QSet<QString> names;
    for (const ConfigDifference &d : differences) {
        taken << d.cell;
        names << d.key;
    }
    // Only the cells of differing keys take the profile's values, and names limits the writer to
    // those keys.
    m_profile.applyTo(params, cells, taken);
    stage = Stage::Writing;
    ConfigResult written = ConfigWriter::run(params, cells, progress, names);
    // A Failed outcome is reported as nothing written, and only the first line of its error is
    // kept.
    if (written.outcome == ConfigResult::Failed)
        return failed(r, written.error.section(QLatin1Char('\n'), 0, 0) + QStringLiteral("; nothing written"));
    if (written.outcome != ConfigResult::Done)
        return failed(r, unanswered("writing") + QStringLiteral("; ") + writtenSoFar(written));

    // A terminal swapped while a write was sent again would be checked in
    // the place of the one written.
    const std::optional<QByteArray> imei = transact(QByteArray(1, static_cast<char>(ParamDecls::of(ParamId::Imei).readCode)));
    if (!imei)
        return failed(
            r, unanswered("checking") + QStringLiteral("; ") + writtenSoFar(written) + QStringLiteral(", none checked"));
    // The reply is compared byte for byte with the IMEI read at the start of this run.
    if (*imei != params.at<ParamId::Imei>().value())
        return failed(r, QStringLiteral("another terminal answered after the writing; ") + writtenSoFar(written));

    stage = Stage::Checking;
    const QList<ConfigDifference> lost = WriteCheck::run(params, cells, progress, written);
    // written.check is dereferenced without a test, so WriteCheck::run must have filled it in.
    const ConfigResult::Check &check = *written.check;
    if (check.outcome == ConfigResult::Unanswered || check.outcome == ConfigResult::Stopped)
        return failed(r,
            unanswered("checking") + QStringLiteral("; ") + writtenSoFar(written)
                + QStringLiteral(", checked %1 of %2").arg(check.done).arg(check.total));
    if (!lost.isEmpty()) {
        QStringList keys;
        for (const ConfigDifference &d : lost) {
            // A member is joined to its key with a dot, for example key "k" and member "m" give
            // "k.m"; repeats are dropped, and the first order is kept.
            const QString key = d.member.isEmpty() ? d.key : d.key + QLatin1Char('.') + d.member;
            if (!keys.contains(key))
                keys << key;
        }
        r.result = ProvisionRecord::Result::NotKept;
        r.detail = keys.join(QStringLiteral(", "));
        return r;
    }
    r.result = ProvisionRecord::Result::Written;
    return r;
}
