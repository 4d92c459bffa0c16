#include "CellValue.h"
#include "ConfigCells.h"
#include "IdentityText.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "ValueKind.h"
#include "ValueKinds.h"
#include "Win1251.h"

#include <QRegularExpression>

namespace {

bool matches(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// A masked cell holds what was typed, complete or not; only a complete text
// (or nothing at all) may be sent.
void checkMask(const ConfigField &f, const ConfigCells &cells, const QString &pattern, const QString &form)
{
    const QString typed = CellValue::text(cells, f.cell);
    if (!typed.isEmpty() && !matches(pattern, typed))
        throw ParameterError(QStringLiteral("«%1»: «%2» не заполнено, ожидается %3").arg(cells.caption(f.cell), typed, form));
}

// Checks that the object could encode the value, with the row in front of
// any complaint. Not for what the settings file keeps: it holds what the
// terminal gave, a NUL in its version text included.
void checkEncodes(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, const QByteArray &value, Use use)
{
    if (use != Use::Keep)
        CellValue::guarded(cells, f.cell, [&] { p.as<WireParameter>(f.id()).requestFor(value); });
}

// Windows-1251 text, at most 255 bytes.
class TextKind : public ValueKind
{
public:
    FieldValue take(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        FieldValue v;
        v.text = CellValue::bytes(cells, f.cell);
        checkEncodes(p, f, cells, v.text, use);
        return v;
    }
};

// Shown as the terminal sends it and never written back.
class LabelKind : public ValueKind
{
public:
    FieldValue take(TerminalParams &, const ConfigField &, const ConfigCells &, Use) const override
    {
        FieldValue v;
        v.send = false; // an identity value is only shown
        return v;
    }
};

class CcidKind : public LabelKind
{
protected:
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override
    {
        return decodeCcid(Win1251::decode(p.param(f.id()).value()));
    }
};

class SerialNumberKind : public ValueKind
{
public:
    FieldValue take(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        FieldValue v;
        v.send = cells.value(f.cell).isValid();
        if (!v.send)
            return v;
        if (use == Use::Typed)
            checkMask(f, cells, f.editor->mask, QStringLiteral("«A 12 123456»"));
        const QString number = convertSerialNumber(SerialDirection::ToTerminal, CellValue::text(cells, f.cell));
        CellValue::guarded(cells, f.cell, [&] { v.text = Win1251::encode(number); });
        checkEncodes(p, f, cells, v.text, use);
        return v;
    }
    QString beyondEditor(const TerminalParams &p, const ConfigField &f) const override
    {
        const QString shownText = shown(p, f).toString();
        if (!p.param(f.id()).hasValue() || shownText.isEmpty() || matches(f.editor->mask, shownText))
            return {};
        return QStringLiteral("не по образцу «A 12 123456»");
    }

protected:
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override
    {
        return convertSerialNumber(SerialDirection::FromTerminal, Win1251::decode(p.param(f.id()).value()));
    }
};

// Two texts give the terminal the same bytes; texts that give it none are
// the same only when equal.
template <class ToBytes> bool sameBytes(const QJsonValue &a, const QJsonValue &b, ToBytes toBytes)
{
    if (a == b)
        return true;
    if (!a.isString() || !b.isString())
        return false;
    try {
        return toBytes(a.toString().toUtf8()) == toBytes(b.toString().toUtf8());
    } catch (const ParameterError &) {
        return false;
    }
}

// Dotted quad; a Null cell is sent as 0.0.0.0 and kept as an empty text.
class IpAddressKind : public ValueKind
{
public:
    FieldValue take(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        FieldValue v;
        v.text = CellValue::bytes(cells, f.cell, use == Use::Keep ? QString() : QStringLiteral("0.0.0.0"));
        checkEncodes(p, f, cells, v.text, use);
        return v;
    }
    QVariant cellFromStored(const QString &stored) const override
    {
        // An empty address is how a Null cell is kept.
        return stored.isEmpty() ? QVariant() : QVariant(stored);
    }
    bool sameJson(const QJsonValue &a, const QJsonValue &b) const override
    {
        return sameBytes(a, b, &IpAddressParameter::dottedQuadToBytes);
    }
};

// DD/HH/MM/SS; the days may have more digits than the editor takes, as the
// terminal reports them (up to 255 fit the wire).
class IntervalKind : public TextKind
{
public:
    FieldValue take(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        if (use != Use::Keep)
            checkMask(f, cells, QStringLiteral("[0-9]+/[0-9]+/[0-9]+/[0-9]+"), QStringLiteral("ДД/ЧЧ/ММ/СС"));
        return TextKind::take(p, f, cells, use);
    }
    bool sameJson(const QJsonValue &a, const QJsonValue &b) const override
    {
        return sameBytes(a, b, &IntervalParameter::intervalTextToBytes);
    }
};

} // namespace

namespace ValueKinds {
const ValueKind &text()
{
    static const TextKind kind;
    return kind;
}
const ValueKind &label()
{
    static const LabelKind kind;
    return kind;
}
const ValueKind &ccid()
{
    static const CcidKind kind;
    return kind;
}
const ValueKind &serialNumber()
{
    static const SerialNumberKind kind;
    return kind;
}
const ValueKind &ipAddress()
{
    static const IpAddressKind kind;
    return kind;
}
const ValueKind &interval()
{
    static const IntervalKind kind;
    return kind;
}
} // namespace ValueKinds
