#include "ConfigDiff.h"

#include "CellNumbers.h"
#include "ConfigJson.h"
#include "IntervalParameter.h"
#include "IpAddressParameter.h"
#include "ParameterError.h"

#include <functional>

namespace ConfigDiff {

namespace {

// Two texts that give the terminal the same bytes; texts that give it none
// (not a valid interval or address) are the same only when equal.
bool sameBytes(const QString &a, const QString &b, const std::function<QByteArray(const QByteArray &)> &toBytes)
{
    if (a == b)
        return true;
    try {
        return toBytes(a.toUtf8()) == toBytes(b.toUtf8());
    } catch (const ParameterError &) {
        return false;
    }
}

bool sameText(const ConfigField &f, const QString &a, const QString &b)
{
    switch (f.conversion) {
    case Conversion::Interval:
        return sameBytes(a, b, &IntervalParameter::intervalTextToBytes);
    case Conversion::IpAddress:
        return sameBytes(a, b, &IpAddressParameter::dottedQuadToBytes);
    default:
        return a == b;
    }
}

bool counts(const ConfigField &f, const QJsonValue &v, ProfileKeys keys)
{
    if (keys == ProfileKeys::Settings)
        return !f.identity();
    // As a write takes it: an empty serial number is not sent.
    return f.written() && !(f.conversion == Conversion::SerialNumber && v.isString() && v.toString().isEmpty());
}

void compareMembers(
    const ConfigField &f, const QJsonValue &held, const QJsonValue &profile, InputNames names, QList<ConfigDifference> &out)
{
    if (!profile.isObject()) {
        if (held != profile)
            out.append({ f.name, {}, held, profile, f.cell });
        return;
    }
    const QJsonObject heldMembers = held.toObject();
    const QJsonObject profileMembers = profile.toObject();
    const bool inputs = f.conversion == Conversion::Inputs;
    for (int i = 0; i < f.cellCount; ++i) {
        QStringList keys { inputs ? ConfigJson::inputKey(i) : ConfigJson::eventFlags().at(i) };
        if (inputs && names == InputNames::Compared)
            keys << ConfigJson::inputNameKey(i);
        for (const QString &member : std::as_const(keys)) {
            if (!profileMembers.contains(member))
                continue;
            const QJsonValue h = heldMembers.value(member);
            const QJsonValue p = profileMembers.value(member);
            if (h != p)
                out.append({ f.name, member, h, p, f.cellAt(i) });
        }
    }
}

QJsonValue shown(const QJsonValue &v)
{
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

} // namespace

bool sameValue(const ConfigField &f, const QJsonValue &held, const QJsonValue &profile)
{
    if (held.isString() && profile.isString())
        return sameText(f, held.toString(), profile.toString());
    if (!held.isDouble() || !profile.isDouble())
        return held == profile;
    const double a = held.toDouble();
    const double b = profile.toDouble();
    switch (ConfigJson::valueKind(f)) {
    case ConfigJson::ValueKind::Decimal:
        // The terminal keeps a 32-bit float: a file's 55.7522 is its 55.7522f.
        return float(a) == float(b);
    case ConfigJson::ValueKind::Volts:
        return CellNumbers::voltsToMillivolts(a) == CellNumbers::voltsToMillivolts(b);
    case ConfigJson::ValueKind::Integer:
    case ConfigJson::ValueKind::Text:
        break;
    }
    return a == b;
}

QList<ConfigDifference> compare(const QJsonObject &held, const QJsonObject &profile, ProfileKeys keys, InputNames names)
{
    QList<ConfigDifference> out;
    // The page's order: a window lists the differences as its grid shows the rows.
    for (const ConfigField &f : ConfigTable::fields()) {
        if (!profile.contains(f.name))
            continue;
        const QJsonValue p = profile.value(f.name);
        if (!counts(f, p, keys))
            continue;
        const QJsonValue h = held.value(f.name);
        if (ConfigJson::hasMembers(f))
            compareMembers(f, h, p, names, out);
        else if (!sameValue(f, h, p))
            out.append({ f.name, {}, h, p, f.cell });
    }
    return out;
}

OrderedJson toJson(const QList<ConfigDifference> &differences, const QString &heldName, const QString &profileName)
{
    OrderedJson json;
    // The members of one object follow each other: they become one entry.
    for (qsizetype i = 0; i < differences.size();) {
        const ConfigDifference &d = differences.at(i);
        OrderedJson sides;
        if (d.member.isEmpty()) {
            sides.add(heldName, shown(d.held)).add(profileName, shown(d.profile));
            ++i;
        } else {
            OrderedJson held;
            OrderedJson profile;
            for (; i < differences.size() && differences.at(i).key == d.key; ++i) {
                held.add(differences.at(i).member, shown(differences.at(i).held));
                profile.add(differences.at(i).member, shown(differences.at(i).profile));
            }
            sides.add(heldName, held).add(profileName, profile);
        }
        json.add(d.key, sides);
    }
    return json;
}

} // namespace ConfigDiff
