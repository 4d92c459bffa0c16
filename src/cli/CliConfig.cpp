/*
 * Drives the configuration page's reading and writing sequences from the command line. The
 * parameter objects send every request through transact, which passes it to the session's link,
 * counts answered writes into the session's stop report and remembers the first request left
 * unanswered. Each sequence runs with a progress object whose stop test sees that same unanswered
 * state, so the sequence ends there. Afterwards failIfUnanswered turns the remembered request into
 * a CliError. readJson builds a separate configuration on a read-only store, for a reading that
 * writes nothing back.
 */
#include "CliConfig.h"

#include "CliError.h"
#include "CliSession.h"
#include "config/ConfigJson.h"
#include "config/ConfigProgress.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/ParamsFile.h"
#include "link/Commands.h"
#include "settings/XmlStore.h"

namespace {
// The parameter a read or write request is for, or the command's name.
QString parameterName(quint8 code)
{
    // Codes at or above WriteOffset are looked up as write codes, others as read codes; a code no
    // declaration knows falls back to the command's own name.
    const ParamDecl *p = code >= Commands::WriteOffset ? ParamDecls::byWriteCode(code) : ParamDecls::byReadCode(code);
    return p ? p->name() : Commands::name(code);
}
} // namespace

// The store may be null, as the write and inputs commands pass it; the cells are then filled from
// whatever the objects hold at the start.
CliConfig::CliConfig(CliSession &session, XmlStore *store)
    : params(store, [this](const QByteArray &request) { return transact(request); })
    , m_session(session)
{
    // The input names (and, until read, every value) as the page shows them
    // at start-up.
    ParamsFile::copyToCells(params, cells);
}

std::optional<QByteArray> CliConfig::transact(const QByteArray &request)
{
    // The first byte of a request is its command code; it is taken before the exchange so that an
    // unanswered request can still be named.
    const quint8 code = static_cast<quint8>(request.at(0));
    const std::optional<QByteArray> reply = m_session.link().exchange(request);
    if (reply) {
        // Only write requests change the stop state: after, say, the third answered write the
        // report reads 3 values written and names that parameter.
        if (code > Commands::WriteOffset)
            m_session.setStopState(QStringLiteral("%1 values written, the last %2; the terminal holds them and its own values "
                                                  "for the rest")
                                       .arg(++m_written)
                                       .arg(parameterName(code)));
        return reply;
    }
    // Only the first unanswered request is kept, together with the link's report of it, so the
    // error names the point where the sequence broke.
    if (!m_unanswered) {
        m_unanswered = code;
        m_unansweredReport = m_session.link().lastTransaction();
    }
    return std::nullopt;
}

void CliConfig::failIfUnanswered(const QString &what) const
{
    if (!m_unanswered)
        return;
    const quint8 code = *m_unanswered;
    const QString request
        = QStringLiteral("the %1 of %2 (request %3)").arg(what, parameterName(code)).arg(code, 2, 16, QLatin1Char('0'));
    throw CliError::device(unansweredText(m_unansweredReport, request) + QStringLiteral("; stopped there"));
}

void CliConfig::read()
{
    // The stop test reads m_unanswered, so the reader ends right after the first request that went
    // unanswered.
    ConfigProgress progress(static_cast<int>(ConfigTable::readOrder().size()), {}, [this] { return m_unanswered.has_value(); });
    ConfigReader::run(params, cells, progress);
    failIfUnanswered(QStringLiteral("reading"));
}

QStringList CliConfig::write(const QSet<QString> &parameters)
{
    ConfigProgress progress(static_cast<int>(ConfigTable::readOrder().size()), {}, [this] { return m_unanswered.has_value(); });
    const ConfigResult result = ConfigWriter::run(params, cells, progress, parameters);
    // The no-answer check comes before the outcome check, so a link failure ends with exit 1
    // rather than as bad input.
    failIfUnanswered(QStringLiteral("writing"));
    // The file was checked with the same writer before anything was sent.
    if (result.outcome == ConfigResult::Failed)
        throw CliError::usage(result.error);
    return result.sent;
}

void CliConfig::readInputs()
{
    params.at<ParamId::InputsState>().readFromTerminal();
    failIfUnanswered(QStringLiteral("reading"));
}

OrderedJson CliConfig::readJson(CliSession &session, const QString &settingsFile)
{
    // The store is read-only: the input names come from the settings file, but this reading never
    // writes them back.
    XmlStore store(settingsFile);
    store.setReadOnly(true);
    CliConfig config(session, &store);
    config.read();
    return ConfigJson::fromConfig(config.params, config.cells);
}
