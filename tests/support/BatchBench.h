#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class SimParameters;
class SimTerminal;

// The bench a batch is tried on: five terminals in a row (one fresh from
// the factory, one holding the profile already, one that does not keep the
// speed, one unplugged at its second write, another fresh one), the profile
// they get, and what each must end with.
namespace BatchBench {

// OwnerPhone, IPPort, APN, Speed and one event object differ from the factory's values.
QByteArray profileText();
QJsonObject profile();
inline const QString FiveTerminals = QStringLiteral("fresh,set,forget:Speed,leave:2,fresh");
// The least time between one terminal leaving and the next one plugged in.
constexpr int GapMs = 1000;

// The journal's result of each terminal of FiveTerminals, and the profile's keys
// each holds otherwise afterwards.
QStringList results();
QList<QStringList> keysNotHeld();

// Puts the bench of list on the terminal, "set" ones holding profile().
void setUp(SimTerminal &terminal, const QString &list = FiveTerminals, int gapMs = GapMs);
// The profile's keys whose values the terminal's values differ from, in
// the page's order.
QStringList differingKeys(const SimParameters &values);

} // namespace BatchBench
