/*
 * Gives the default behaviour shared by the value kinds. of() maps a ValueType to its single kind
 * object from ValueKinds. The defaults move the object's value bytes between terminal, cells and
 * JSON, changing them only by Windows-1251 decoding for display. Traffic goes through the object
 * viewed as a WireParameter, and a FieldValue with send false is not checked, encoded, kept or
 * written.
 */
#include "ValueKind.h"

#include "CellValue.h"
#include "ConfigCells.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "ValueKinds.h"
#include "Win1251.h"

const ValueKind &ValueKind::of(ValueType type)
{
    switch (type) {
    case ValueType::Text:
        return ValueKinds::text();
    case ValueType::Label:
        return ValueKinds::label();
    case ValueType::Ccid:
        return ValueKinds::ccid();
    case ValueType::SerialNumber:
        return ValueKinds::serialNumber();
    case ValueType::IpAddress:
        return ValueKinds::ipAddress();
    case ValueType::Interval:
        return ValueKinds::interval();
    case ValueType::Port:
        return ValueKinds::port();
    case ValueType::Word:
        return ValueKinds::word();
    case ValueType::DWord:
        return ValueKinds::dword();
    case ValueType::Volts:
        return ValueKinds::volts();
    case ValueType::Coordinate:
        return ValueKinds::coordinate();
    case ValueType::AdcFactor:
        return ValueKinds::adcFactor();
    case ValueType::EventFlags:
        return ValueKinds::eventFlags();
    case ValueType::Inputs:
        // Inputs, and any value no case matches, fall through to inputs().
        break;
    }
    return ValueKinds::inputs();
}

void ValueKind::read(TerminalParams &params, const ConfigField &field) const
{
    params.as<WireParameter>(field.id()).readFromTerminal();
}

QVariant ValueKind::shown(const TerminalParams &params, const ConfigField &field) const
{
    return Win1251::decode(params.param(field.id()).value());
}

void ValueKind::show(const TerminalParams &params, const ConfigField &field, ConfigCells &cells, ShowCaptions) const
{
    cells.setValue(field.cell, params.param(field.id()).hasValue() ? shown(params, field) : QVariant());
}

FieldValue ValueKind::held(const TerminalParams &params, const ConfigField &field) const
{
    FieldValue v;
    v.text = params.param(field.id()).value();
    return v;
}

void ValueKind::checkTravels(
    TerminalParams &params, const ConfigField &field, const ConfigCells &cells, const FieldValue &value) const
{
    // requestFor is called only for its checks; guarded puts the row in front of any
    // ParameterError it raises.
    if (value.send && field.written())
        CellValue::guarded(cells, field.cell, [&] { params.as<WireParameter>(field.id()).requestFor(value.text); });
}

std::optional<QByteArray> ValueKind::wireBytes(TerminalParams &params, const ConfigField &field, const FieldValue &value) const
{
    if (!value.send || !field.written())
        return std::nullopt;
    try {
        // The request's first two bytes are dropped, and the bytes after them are returned; a
        // value the object cannot encode gives nothing instead of an exception.
        return params.as<WireParameter>(field.id()).requestFor(value.text).mid(2);
    } catch (const ParameterError &) {
        return std::nullopt;
    }
}

void ValueKind::keep(TerminalParams &params, const ConfigField &field, const FieldValue &value) const
{
    if (value.send)
        params.param(field.id()).setValue(value.text);
}

void ValueKind::write(TerminalParams &params, const ConfigField &field, const FieldValue &value) const
{
    if (value.send)
        params.as<WireParameter>(field.id()).writeToTerminal(value.text);
}

QString ValueKind::beyondEditor(const TerminalParams &, const ConfigField &) const
{
    return {};
}

QJsonValue ValueKind::toJson(const TerminalParams &params, const ConfigField &field, const ConfigCells &cells, bool edited) const
{
    // edited decides the source: the cells as the user left them, or the object's value as shown.
    const QVariant v = edited ? cells.value(field.cell) : shown(params, field);
    switch (json()) {
    // Only Integer becomes a JSON number; every other form falls through to the value's text.
    case Json::Integer:
        return QJsonValue(v.toLongLong());
    case Json::Text:
    case Json::Decimal:
    case Json::Volts:
    case Json::Members:
        break;
    }
    return v.toString();
}

bool ValueKind::sameJson(const QJsonValue &a, const QJsonValue &b) const
{
    // The default compares exactly; kinds whose different texts can give the same bytes override
    // this.
    return a == b;
}
