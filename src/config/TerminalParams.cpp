/*
 * Builds the terminal's parameter objects, one for each entry of ParamDecls::All, and takes each
 * object's class from its wire kind through WireClass. The store is opened around the whole loop,
 * so each stored object can load its value while it is constructed, and it is closed once all of
 * them exist.
 */
#include "TerminalParams.h"

#include "settings/XmlStore.h"

const QString TerminalParams::Section = QStringLiteral("Params");

namespace {
std::unique_ptr<Parameter> make(ParameterRegistry &registry, const ParamDecl &d, XmlStore *store)
{
    // A declaration that is not stored gets no store, section or key, so its object keeps its
    // value only in memory.
    XmlStore *kept = d.stored ? store : nullptr;
    const QString section = d.stored ? TerminalParams::Section : QString();
    const QString key = d.stored ? d.name() : QString();
    auto build = [&]<WireKind K>() -> std::unique_ptr<Parameter> {
        return std::make_unique<typename WireClass<K>::type>(registry, d.writeCode, d.readCode, kept, section, key);
    };
    switch (d.wire) {
    case WireKind::Text:
        return build.template operator()<WireKind::Text>();
    case WireKind::IpAddress:
        return build.template operator()<WireKind::IpAddress>();
    case WireKind::Word:
        return build.template operator()<WireKind::Word>();
    case WireKind::DWord:
        return build.template operator()<WireKind::DWord>();
    case WireKind::Float:
        return build.template operator()<WireKind::Float>();
    case WireKind::Interval:
        return build.template operator()<WireKind::Interval>();
    case WireKind::EventFlags:
        return build.template operator()<WireKind::EventFlags>();
    // DigitalInputs leaves the switch and is built after it, so every path returns an object; any
    // value not matched by a case also gets a DigitalInputs object.
    case WireKind::DigitalInputs:
        break;
    }
    return build.template operator()<WireKind::DigitalInputs>();
}
} // namespace

TerminalParams::TerminalParams(XmlStore *store, TransactFn transact)
    : ParameterRegistry(std::move(transact))
    , m_store(store)
{
    if (m_store)
        m_store->open();
    // param() indexes m_params by the ParamId's number, so ParamDecls::All must list the
    // declarations in ParamId order for the lookup to hit the right object.
    m_params.reserve(ParamDecls::All.size());
    for (const ParamDecl &d : ParamDecls::All)
        m_params.push_back(make(*this, d, m_store));
    if (m_store)
        m_store->close();
}

TerminalParams::~TerminalParams() = default;
