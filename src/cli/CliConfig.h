#pragma once

#include "CliSession.h"
#include "config/CellMap.h"
#include "config/OrderedJson.h"
#include "config/TerminalParams.h"

#include <QSet>

#include <optional>

// The configuration page without a window: the 40 parameter objects on the
// session's link, the cells they fill, and the page's reading and writing
// sequences. A request the terminal leaves unanswered ends the sequence
// after that request, as the page's stop button does.
class CliConfig
{
public:
    // With a store, the objects load the stored configuration first (the
    // input names live only there).
    CliConfig(CliSession &session, XmlStore *store);

    // Raises CliError (no answer) when a request went unanswered.
    void read();
    // Sends only the requests of the named parameters; the sequence and its
    // order are the page's. The parameters the terminal took, in that order.
    QStringList write(const QSet<QString> &parameters);
    // The present state of the digital inputs (InputsState).
    void readInputs();

    // A whole reading with objects and cells of its own (nothing of it can
    // reach what another CliConfig writes), as the console's read prints it;
    // the input names come from the settings file, which is never written.
    // Raises CliError (no answer) when a request went unanswered.
    static OrderedJson readJson(CliSession &session, const QString &settingsFile);

    TerminalParams params;
    CellMap cells;

private:
    std::optional<QByteArray> transact(const QByteArray &request);
    void failIfUnanswered(const QString &what) const;

    CliSession &m_session;
    std::optional<quint8> m_unanswered; // code of the first request without an answer
    Link::TransactionReport m_unansweredReport; // what the link made of it
    int m_written = 0; // write requests the terminal answered
};
