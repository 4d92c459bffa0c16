#pragma once

#include "DWordParameter.h"
#include "DigitalInputsParameter.h"
#include "EventFlagsParameter.h"
#include "FloatParameter.h"
#include "IntervalParameter.h"
#include "IpAddressParameter.h"
#include "ParamDecl.h"
#include "ParameterRegistry.h"
#include "TextParameter.h"
#include "WordParameter.h"

#include <memory>
#include <vector>

// The parameter class of each wire kind.
template <WireKind> struct WireClass;
template <> struct WireClass<WireKind::Text>
{
    using type = TextParameter;
};
template <> struct WireClass<WireKind::IpAddress>
{
    using type = IpAddressParameter;
};
template <> struct WireClass<WireKind::Word>
{
    using type = WordParameter;
};
template <> struct WireClass<WireKind::DWord>
{
    using type = DWordParameter;
};
template <> struct WireClass<WireKind::Float>
{
    using type = FloatParameter;
};
template <> struct WireClass<WireKind::Interval>
{
    using type = IntervalParameter;
};
template <> struct WireClass<WireKind::EventFlags>
{
    using type = EventFlagsParameter;
};
template <> struct WireClass<WireKind::DigitalInputs>
{
    using type = DigitalInputsParameter;
};

// The terminal's parameter objects, one per declaration, in the order of
// ParamId (the order of parameters() and of the settings file). Stored
// objects keep their value in the section "Params" of the store under their
// key; the identity values and the two check-only objects do not.
class TerminalParams : public ParameterRegistry
{
public:
    // Each object loads its stored value while it is created; the store is
    // opened for that and closed again (a failing close is ignored).
    explicit TerminalParams(XmlStore *store, TransactFn transact = {});
    ~TerminalParams();

    static const QString Section; // "Params"

    XmlStore *store() const { return m_store; }

    Parameter &param(ParamId id) const { return *m_params[static_cast<size_t>(id)]; }
    // The object of a parameter as its own class.
    template <ParamId Id> auto &at() const
    {
        using Class = typename WireClass<ParamDecls::of(Id).wire>::type;
        return static_cast<Class &>(param(Id));
    }
    // The object as the class of the wire kind its value type travels as
    // (see ParamDecls::wireOf, checked when the declarations compile).
    template <class T> T &as(ParamId id) const { return static_cast<T &>(param(id)); }

private:
    XmlStore *m_store;
    std::vector<std::unique_ptr<Parameter>> m_params;
};
