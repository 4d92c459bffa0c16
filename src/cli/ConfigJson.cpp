#include "ConfigJson.h"

#include "CliError.h"
#include "config/ConfigTable.h"
#include "config/ConfigValues.h"
#include "config/ParameterError.h"
#include "config/TerminalParams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace ConfigJson {

namespace {

enum class Kind { Text, Integer, Decimal, Volts };

Kind kindOf(const ConfigField &f)
{
    switch (f.conversion) {
    case Conversion::Port:
    case Conversion::Word:
    case Conversion::DWord:
        return Kind::Integer;
    case Conversion::AdcFactor:
    case Conversion::Coordinate:
        return Kind::Decimal;
    case Conversion::Volts:
        return Kind::Volts;
    default:
        return Kind::Text;
    }
}

bool isObject(const ConfigField &f)
{
    return f.conversion == Conversion::EventFlags || f.conversion == Conversion::Inputs;
}

// The keys in the order of the file: the single values as the page lists
// them, then the event objects and the inputs in the order they are written.
const QList<ConfigField> &keyOrder()
{
    static const QList<ConfigField> list = [] {
        QList<ConfigField> l;
        for (const ConfigField &f : ConfigTable::fields())
            if (!isObject(f))
                l.append(f);
        for (const ConfigField &f : ConfigTable::writeOrder())
            if (isObject(f))
                l.append(f);
        return l;
    }();
    return list;
}

const ConfigField *findField(const QString &key)
{
    for (const ConfigField &f : keyOrder())
        if (f.name == key)
            return &f;
    return nullptr;
}

const QStringList EventFlags = { QStringLiteral("sms"), QStringLiteral("gprs"), QStringLiteral("sms_owner") };

QString inputKey(int i)
{
    return QStringLiteral("DS%1").arg(i + 1);
}
QString inputNameKey(int i)
{
    return QStringLiteral("DS%1Name").arg(i + 1);
}

// Volts as a JSON number: the nearest double to the shown text, so the file
// says 13.8 and not 13.800000000000001.
double threeDecimals(double x)
{
    return QString::number(x, 'f', 3).toDouble();
}

QJsonValue scalarValue(const TerminalParams &params, const ConfigField &f, const QVariant &v)
{
    switch (kindOf(f)) {
    case Kind::Text:
        return v.toString();
    case Kind::Integer:
        return QJsonValue(v.toLongLong());
    case Kind::Decimal:
        // The double nearest the float's shortest text is written back as that
        // text, and narrows to the same float on the way in.
        return FloatParameter::shortestText(params.get<FloatParameter>(f.name).floatValue()).toDouble();
    case Kind::Volts:
        return threeDecimals(v.toDouble());
    }
    return {};
}

[[noreturn]] void bad(const QString &key, const QString &why)
{
    throw CliError::usage(QStringLiteral("%1: %2").arg(key, why));
}

QString shortest(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString describe(const QJsonValue &v)
{
    if (v.isString())
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (v.isDouble())
        return shortest(v.toDouble());
    return QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Takes a scalar key into its cell after checking type and the page's limits.
void takeScalar(const ConfigField &f, const QJsonValue &v, CellMap &cells)
{
    const QString &key = f.name;
    const EditorDef &editor = *f.editor;
    const Kind kind = kindOf(f);
    if (kind == Kind::Text) {
        if (!v.isString())
            bad(key, QStringLiteral("expected a text, found %1").arg(describe(v)));
        if (!editor.mask.isEmpty()) {
            const QRegularExpression mask(QRegularExpression::anchoredPattern(editor.mask));
            if (!mask.match(v.toString()).hasMatch())
                bad(key, QStringLiteral("%1 does not match the pattern %2").arg(describe(v), editor.mask));
        }
        cells.setValue(f.cell, v.toString());
        return;
    }
    if (!v.isDouble())
        bad(key, QStringLiteral("expected a number, found %1").arg(describe(v)));
    const double x = v.toDouble();
    const double minimum = editor.minimum;
    const double maximum = editor.maximum;
    if (kind == Kind::Integer && x != std::floor(x))
        bad(key, QStringLiteral("expected a whole number, found %1").arg(describe(v)));
    if (x < minimum || x > maximum)
        bad(key, QStringLiteral("%1 is out of range %2 to %3").arg(describe(v), shortest(minimum), shortest(maximum)));
    if (kind == Kind::Integer)
        cells.setValue(f.cell, editor.kind == EditorKind::Text ? QVariant(QString::number(qint64(x))) : QVariant(qint64(x)));
    else
        cells.setValue(f.cell, x);
}

// An object of booleans with exactly the given members; optional text
// members allowed too.
QJsonObject flagsObject(const QString &key, const QJsonValue &v, const QStringList &flags, const QStringList &texts = {})
{
    if (!v.isObject())
        bad(key, QStringLiteral("expected an object with %1").arg(flags.join(QStringLiteral(", "))));
    const QJsonObject o = v.toObject();
    for (const QString &member : o.keys()) {
        if (flags.contains(member)) {
            if (!o.value(member).isBool())
                bad(key + QLatin1Char('.') + member,
                    QStringLiteral("expected true or false, found %1").arg(describe(o.value(member))));
        } else if (texts.contains(member)) {
            if (!o.value(member).isString())
                bad(key + QLatin1Char('.') + member, QStringLiteral("expected a text, found %1").arg(describe(o.value(member))));
        } else {
            bad(key + QLatin1Char('.') + member, QStringLiteral("unknown key"));
        }
    }
    // The terminal takes all flags of an object in one byte: a missing one
    // would be sent as false.
    for (const QString &flag : flags)
        if (!o.contains(flag))
            bad(key + QLatin1Char('.') + flag, QStringLiteral("missing"));
    return o;
}

// Takes the key's cells as the configuration page's writing would, with no
// terminal behind it: a value the terminal's encoding cannot hold (a
// character outside Windows-1251, a text over 255 bytes, a bad address) is
// refused here, with the key in front, before anything is sent.
void checkEncodable(const ConfigField &f, const CellMap &cells)
{
    TerminalParams dry(nullptr);
    try {
        ConfigValues::take(dry, f, cells);
    } catch (const ParameterError &e) {
        bad(f.name, e.text());
    }
}

} // namespace

OrderedJson fromConfig(const TerminalParams &params, const ConfigCells &cells)
{
    OrderedJson json;
    for (const ConfigField &f : keyOrder()) {
        if (!isObject(f)) {
            json.add(f.name, scalarValue(params, f, cells.value(f.cell)));
            continue;
        }
        OrderedJson members;
        if (f.conversion == Conversion::EventFlags) {
            for (int i = 0; i < EventFlags.size(); ++i)
                members.add(EventFlags.at(i), cells.value(f.cellAt(i)).toBool());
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

WriteRequest toCells(const QJsonObject &object)
{
    WriteRequest request;
    for (const QString &key : object.keys()) {
        const QJsonValue v = object.value(key);
        const ConfigField *field = findField(key);
        if (!field)
            bad(key, QStringLiteral("unknown key"));
        if (!field->written())
            continue;
        if (field->conversion == Conversion::EventFlags) {
            const QJsonObject flags = flagsObject(key, v, EventFlags);
            for (int i = 0; i < EventFlags.size(); ++i)
                request.cells.setValue(field->cellAt(i), flags.value(EventFlags.at(i)).toBool());
        } else if (field->conversion == Conversion::Inputs) {
            QStringList states;
            QStringList names;
            for (int i = 0; i < field->cellCount; ++i) {
                states << inputKey(i);
                names << inputNameKey(i);
            }
            const QJsonObject inputs = flagsObject(key, v, states, names);
            for (int i = 0; i < field->cellCount; ++i) {
                request.cells.setValue(field->cellAt(i), inputs.value(states.at(i)).toBool());
                if (inputs.contains(names.at(i)))
                    request.cells.setCaption(field->cellAt(i), inputs.value(names.at(i)).toString());
            }
        } else {
            // A terminal without a serial number reads as an empty text; its
            // file leaves the next terminal's number alone.
            if (field->conversion == Conversion::SerialNumber && v.isString() && v.toString().isEmpty())
                continue;
            takeScalar(*field, v, request.cells);
            CellMap alone;
            takeScalar(*field, v, alone);
            checkEncodable(*field, alone);
        }
        request.parameters.insert(key);
    }
    return request;
}

} // namespace ConfigJson
