/*
 * Base of the parameter objects. Each object joins its registry's list when built and leaves it
 * when destroyed, talks to the terminal through the registry, and keeps its settings in an
 * XmlStore under its section and key plus a suffix. loadFromStore turns stored text into
 * Windows-1251 bytes and marks the value Stored only when setValue accepts it.
 */
#include "Parameter.h"

#include "ConfigLog.h"
#include "ParameterError.h"
#include "ParameterRegistry.h"
#include "Win1251.h"
#include "settings/XmlStore.h"

Q_LOGGING_CATEGORY(lcConfig, "taviron.config", QtWarningMsg)

Parameter::Parameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : m_registry(registry)
    , m_store(store)
    , m_section(std::move(section))
    , m_key(std::move(key))
    , m_writeCode(writeCode)
    , m_readCode(readCode)
{
    m_registry.m_parameters.append(this);
}

Parameter::~Parameter()
{
    // The list holds raw pointers, so an object must leave it before it is gone.
    m_registry.m_parameters.removeOne(this);
}

bool Parameter::hasStoreKey() const
{
    // Without a store, a section or a key, reads give their default and writes do nothing.
    return m_store && !m_section.isEmpty() && !m_key.isEmpty();
}

QString Parameter::readText(const QString &suffix, const QString &def) const
{
    return hasStoreKey() ? m_store->readString(m_section, m_key + suffix, def) : def;
}

void Parameter::writeText(const QString &suffix, const QString &value) const
{
    if (hasStoreKey())
        m_store->writeString(m_section, m_key + suffix, value);
}

bool Parameter::readBool(const QString &suffix) const
{
    // Only the text "1" is true; anything else, the default included, is false.
    return readText(suffix, QStringLiteral("0")) == QLatin1String("1");
}

void Parameter::writeBool(const QString &suffix, bool value) const
{
    writeText(suffix, value ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<QByteArray> Parameter::transact(const QByteArray &request) const
{
    return m_registry.transact(request);
}

std::optional<QString> Parameter::storedText(const QString &suffix) const
{
    // Tells an absent key from an empty value, which readText cannot.
    if (!hasStoreKey() || !m_store->hasKey(m_section, m_key + suffix))
        return std::nullopt;
    return m_store->readString(m_section, m_key + suffix);
}

void Parameter::loadFromStore()
{
    m_synced = false;
    const std::optional<QString> text = storedText({});
    if (!text)
        return;
    try {
        setValue(Win1251::encode(*text));
        // Set only after setValue returns, so a rejected text leaves the origin as it was.
        m_origin = ValueOrigin::Stored;
    } catch (const ParameterError &e) {
        // A hand-edited file may hold what the terminal cannot: better no
        // value than one that would be sent damaged.
        qCWarning(lcConfig) << "settings key" << m_key << "ignored:" << e.text();
    }
}

void Parameter::saveToStore()
{
    // A value never given leaves what the file holds.
    if (m_hasValue)
        writeText({}, Win1251::decode(m_value));
}
