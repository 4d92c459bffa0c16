#pragma once

#include "CellRef.h"
#include "ConfigProfile.h"
#include "OrderedJson.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

struct ConfigField;

// One parameter (or one member of an event object or of DSensor) whose
// value differs between a configuration held (the terminal's, the grid's)
// and a profile.
struct ConfigDifference
{
    QString key; // "Speed", "SpeedProp"
    QString member; // "sms", "DS2"; empty for a single value
    QJsonValue held; // undefined when the configuration lacks the key
    QJsonValue profile;
    CellRef cell; // the grid cell: its row and editor captions name the value
};

// Compares a configuration as the console's read prints it (what the
// terminal holds, or the grid) with a profile: only the keys the profile
// has (a profile may be partial), and of the event objects and DSensor only
// the members it has. Values are compared as the terminal would keep them:
// floats as 32-bit floats (55.7522 equals the terminal's float), volts as
// millivolts, intervals as seconds, addresses as their four bytes.
namespace ConfigDiff {

// The input names live on the PC, not in the terminal: compared only on request.
enum class InputNames { Ignored, Compared };

// In the order of the configuration page. Keys the rules ignore (identity
// values) and keys that name no parameter are left out.
QList<ConfigDifference> compare(const QJsonObject &held, const QJsonObject &profile, ProfileKeys keys = ProfileKeys::Settings,
    InputNames names = InputNames::Ignored);

// Whether two values of a single-valued parameter are the same to the terminal.
bool sameValue(const ConfigField &field, const QJsonValue &held, const QJsonValue &profile);

// {"Speed": {"terminal": 110, "file": 90}, "SpeedProp": {"terminal": {"sms": true}, "file": {"sms": false}}}
// with the two sides named as given; {} when there is no difference.
OrderedJson toJson(const QList<ConfigDifference> &differences, const QString &heldName = QStringLiteral("terminal"),
    const QString &profileName = QStringLiteral("file"));

} // namespace ConfigDiff
