/*
 * Turns TerminalParams and the page's cells into the ordered JSON of a configuration. It also
 * fixes the key and member names shared by the diff and profile code. The key order is computed
 * once and cached.
 */
#include "ConfigJson.h"

#include "ConfigCells.h"
#include "PageValue.h"
#include "TerminalParams.h"

namespace ConfigJson {

bool hasMembers(const ConfigField &f)
{
    return ValueKind::of(f).json() == ValueKind::Json::Members;
}

const QList<ConfigField> &keyOrder()
{
    // Single values keep the page order of fields(); the member objects come last, in writeOrder's
    // order.
    static const QList<ConfigField> list = [] {
        QList<ConfigField> l;
        for (const ConfigField &f : ConfigTable::fields())
            if (!hasMembers(f))
                l.append(f);
        for (const ConfigField &f : ConfigTable::writeOrder())
            if (hasMembers(f))
                l.append(f);
        return l;
    }();
    return list;
}

const QStringList &eventFlags()
{
    static const QStringList flags = { QStringLiteral("sms"), QStringLiteral("gprs"), QStringLiteral("sms_owner") };
    return flags;
}

QString inputKey(int i)
{
    // Maps a zero-based index to a one-based name: inputKey(0) is "DS1" and inputNameKey(3) is
    // "DS4Name".
    return QStringLiteral("DS%1").arg(i + 1);
}

QString inputNameKey(int i)
{
    return QStringLiteral("DS%1Name").arg(i + 1);
}

OrderedJson fromConfig(TerminalParams &params, const ConfigCells &cells)
{
    OrderedJson json;
    for (const ConfigField &f : keyOrder()) {
        // A value never read, loaded or typed is no value of this configuration.
        if (!PageValue::has(params, f))
            continue;
        // An edited value is taken from the cells as typed (Use::Keep); otherwise the value the
        // parameter object holds is used.
        const bool edited = params.param(f.id()).origin() == ValueOrigin::Edited;
        const ValueKind &kind = ValueKind::of(f);
        if (!hasMembers(f)) {
            json.add(f.name(), kind.toJson(params, f, cells, edited));
            continue;
        }
        const FieldValue v = edited ? kind.take(params, f, cells, Use::Keep) : kind.held(params, f);
        OrderedJson members;
        const bool inputs = f.type() == ValueType::Inputs;
        // State members come first, then any names: DS1..DS4, then DS1Name..DS4Name.
        for (int i = 0; i < v.flags.size(); ++i)
            members.add(inputs ? inputKey(i) : eventFlags().at(i), v.flags.at(i));
        for (int i = 0; i < v.names.size(); ++i)
            members.add(inputNameKey(i), v.names.at(i));
        json.add(f.name(), members);
    }
    return json;
}

} // namespace ConfigJson
