/*
 * Holds the fixed data of the five-terminal bench: the profile as JSON text and object, plus the
 * expected journal result and the profile keys left unheld for each terminal, in FiveTerminals
 * order. setUp parses the profile as settings and hands it, with the parsed terminal list, to the
 * simulator's bench. differingKeys reads a whole configuration from given values through a request
 * callback and diffs it against the profile.
 */
#include "BatchBench.h"

#include "config/CellMap.h"
#include "config/ConfigDiff.h"
#include "config/ConfigJson.h"
#include "config/ConfigProgress.h"
#include "config/ConfigReader.h"
#include "config/TerminalParams.h"
#include "sim/SimTerminal.h"

#include <QJsonDocument>

namespace BatchBench {

QByteArray profileText()
{
    return R"({"OwnerPhone": "+79160000001", "IPPort": 20500, "APN": "internet.beeline.ru", "Speed": 90,)"
           R"( "TimerProp": {"sms": true, "gprs": true, "sms_owner": false}})";
}

QJsonObject profile()
{
    return QJsonDocument::fromJson(profileText()).object();
}

QStringList results()
{
    return { QStringLiteral("written"), QStringLiteral("already set"), QStringLiteral("not kept: Speed"),
        QStringLiteral("failed: no answer while writing IPPort; written 1 of 5: OwnerPhone"), QStringLiteral("written") };
}

// The terminal that forgets Speed lacks only that key; the one unplugged at its second write kept
// only OwnerPhone, so the other four stay unheld.
QList<QStringList> keysNotHeld()
{
    return { {}, {}, { QStringLiteral("Speed") },
        { QStringLiteral("IPPort"), QStringLiteral("APN"), QStringLiteral("Speed"), QStringLiteral("TimerProp") }, {} };
}

void setUp(SimTerminal &terminal, const QString &list, int gapMs)
{
    const ConfigProfile p = ConfigProfile::fromJson(profile(), ProfileKeys::Settings);
    terminal.bench().setUp(terminal, *SimBench::parse(list, nullptr), &p, gapMs);
}

QStringList differingKeys(const SimParameters &values)
{
    // Each request's first byte picks the parameter; a missing value leaves the optional empty, an
    // unanswered request.
    TerminalParams params(nullptr, [&values](const QByteArray &request) -> std::optional<QByteArray> {
        return values.value(static_cast<quint8>(request.at(0)));
    });
    CellMap cells;
    ConfigProgress progress(static_cast<int>(ConfigTable::readOrder().size()));
    ConfigReader::run(params, cells, progress);
    QStringList keys;
    // A key is listed once even when several of its differences are reported, in order of first
    // appearance.
    for (const ConfigDifference &d : ConfigDiff::compare(ConfigJson::fromConfig(params, cells).toObject(), profile()))
        if (!keys.contains(d.key))
            keys << d.key;
    return keys;
}

} // namespace BatchBench
