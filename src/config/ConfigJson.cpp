#include "ConfigJson.h"

#include "ConfigCells.h"
#include "ConfigValues.h"
#include "TerminalParams.h"

namespace ConfigJson {

namespace {

// Volts as a JSON number: the nearest double to the shown text, so the file
// says 13.8 and not 13.800000000000001.
double threeDecimals(double x)
{
    return QString::number(x, 'f', 3).toDouble();
}

QJsonValue scalarValue(const TerminalParams &params, const ConfigField &f, const ConfigCells &cells)
{
    const QVariant v = cells.value(f.cell);
    switch (valueKind(f)) {
    case ValueKind::Text:
        return v.toString();
    case ValueKind::Integer:
        return QJsonValue(v.toLongLong());
    case ValueKind::Decimal: {
        // The double nearest the float's shortest text is written back as that
        // text, and narrows to the same float on the way in. The object holds
        // the float exactly unless the cell was changed since.
        const float x = ConfigValues::showsObject(params, f, cells) ? params.get<FloatParameter>(f.name).floatValue()
                                                                    : static_cast<float>(v.toDouble());
        return FloatParameter::shortestText(x).toDouble();
    }
    case ValueKind::Volts:
        return threeDecimals(v.toDouble());
    }
    return {};
}

} // namespace

ValueKind valueKind(const ConfigField &f)
{
    switch (f.conversion) {
    case Conversion::Port:
    case Conversion::Word:
    case Conversion::DWord:
        return ValueKind::Integer;
    case Conversion::AdcFactor:
    case Conversion::Coordinate:
        return ValueKind::Decimal;
    case Conversion::Volts:
        return ValueKind::Volts;
    default:
        return ValueKind::Text;
    }
}

bool hasMembers(const ConfigField &f)
{
    return f.conversion == Conversion::EventFlags || f.conversion == Conversion::Inputs;
}

const QList<ConfigField> &keyOrder()
{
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

const ConfigField *field(const QString &key)
{
    for (const ConfigField &f : keyOrder())
        if (f.name == key)
            return &f;
    return nullptr;
}

const QStringList &eventFlags()
{
    static const QStringList flags = { QStringLiteral("sms"), QStringLiteral("gprs"), QStringLiteral("sms_owner") };
    return flags;
}

QString inputKey(int i)
{
    return QStringLiteral("DS%1").arg(i + 1);
}

QString inputNameKey(int i)
{
    return QStringLiteral("DS%1Name").arg(i + 1);
}

OrderedJson fromConfig(const TerminalParams &params, const ConfigCells &cells)
{
    OrderedJson json;
    for (const ConfigField &f : keyOrder()) {
        if (!hasMembers(f)) {
            json.add(f.name, scalarValue(params, f, cells));
            continue;
        }
        OrderedJson members;
        if (f.conversion == Conversion::EventFlags) {
            for (int i = 0; i < eventFlags().size(); ++i)
                members.add(eventFlags().at(i), cells.value(f.cellAt(i)).toBool());
        } else {
            for (int i = 0; i < f.cellCount; ++i)
                members.add(inputKey(i), cells.value(f.cellAt(i)).toBool());
            for (int i = 0; i < f.cellCount; ++i)
                members.add(inputNameKey(i), cells.caption(f.cellAt(i)));
        }
        json.add(f.name, members);
    }
    return json;
}

} // namespace ConfigJson
