/*
 * Lists the differences between a held configuration and a profile by walking the table's fields
 * in page order, and turns that list into nested JSON. Keys the profile lacks, or that
 * ConfigProfile::takes refuses, are skipped. Object-valued keys are compared member by member, and
 * single values through their ValueKind.
 */
#include "ConfigDiff.h"

#include "ConfigJson.h"
#include "ValueKind.h"

namespace ConfigDiff {

namespace {

void compareMembers(
    const ConfigField &f, const QJsonValue &held, const QJsonValue &profile, InputNames names, QList<ConfigDifference> &out)
{
    // A profile value that is not an object is compared whole and reported once, on the field's
    // first cell, with no member name.
    if (!profile.isObject()) {
        if (held != profile)
            out.append({ f.name(), {}, held, profile, f.cell });
        return;
    }
    // A held value that is not an object gives an empty object, so each of its members then reads
    // as undefined.
    const QJsonObject heldMembers = held.toObject();
    const QJsonObject profileMembers = profile.toObject();
    const bool inputs = f.type() == ValueType::Inputs;
    for (int i = 0; i < f.cellCount; ++i) {
        QStringList keys { inputs ? ConfigJson::inputKey(i) : ConfigJson::eventFlags().at(i) };
        if (inputs && names == InputNames::Compared)
            keys << ConfigJson::inputNameKey(i);
        for (const QString &member : std::as_const(keys)) {
            if (!profileMembers.contains(member))
                continue;
            const QJsonValue h = heldMembers.value(member);
            const QJsonValue p = profileMembers.value(member);
            // Members are compared as plain JSON values, not through ValueKind::sameJson.
            if (h != p)
                out.append({ f.name(), member, h, p, f.cellAt(i) });
        }
    }
}

QJsonValue shown(const QJsonValue &v)
{
    // JSON has no undefined value, so a key the held side lacks is written as null.
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

} // namespace

bool sameValue(const ConfigField &f, const QJsonValue &held, const QJsonValue &profile)
{
    return ValueKind::of(f).sameJson(held, profile);
}

QList<ConfigDifference> compare(const QJsonObject &held, const QJsonObject &profile, ProfileKeys keys, InputNames names)
{
    QList<ConfigDifference> out;
    // The page's order: a window lists the differences as its grid shows the rows.
    for (const ConfigField &f : ConfigTable::fields()) {
        if (!profile.contains(f.name()))
            continue;
        const QJsonValue p = profile.value(f.name());
        if (!ConfigProfile::takes(f, p, keys))
            continue;
        const QJsonValue h = held.value(f.name());
        if (ConfigJson::hasMembers(f))
            compareMembers(f, h, p, names, out);
        else if (!sameValue(f, h, p))
            out.append({ f.name(), {}, h, p, f.cell });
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
            // Consecutive entries of one key are gathered into one object per side. For example,
            // SpeedProp differing in sms and gprs gives {"terminal": {"sms": ..., "gprs": ...},
            // "file": {...}}. This relies on compare emitting a key's members one after another.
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
