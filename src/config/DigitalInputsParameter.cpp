/*
 * Holds four digital input states and the names the user gave them. A terminal read fills the
 * states from one reply byte, setState rebuilds that byte from all four states, and
 * writeToTerminal sends it. The names travel only through the settings store, where input n (from
 * 1) has a _DSn state key and a _DSnName key. Names load whenever the store is read, falling back
 * to the default name; states load only when some _DSn key exists.
 */
#include "DigitalInputsParameter.h"

#include "link/Commands.h"

namespace {
bool valid(int i)
{
    return i >= 0 && i < DigitalInputsParameter::InputCount;
}

QString defaultName(int i)
{
    return QStringLiteral("Датчик %1").arg(i + 1);
}
} // namespace

DigitalInputsParameter::DigitalInputsParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : Parameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    // The names a store without them gives; an object without a store key
    // keeps them.
    for (int i = 0; i < InputCount; ++i)
        m_names[static_cast<size_t>(i)] = defaultName(i);
    loadFromStore();
}

bool DigitalInputsParameter::state(int i) const
{
    return valid(i) && m_states[static_cast<size_t>(i)];
}

QString DigitalInputsParameter::name(int i) const
{
    return valid(i) ? m_names[static_cast<size_t>(i)] : QString();
}

void DigitalInputsParameter::saveToStore()
{
    for (int i = 0; i < InputCount; ++i) {
        // Keys count from 1, so input 0 is kept under _DS1 and _DS1Name.
        const QString input = QStringLiteral("_DS%1").arg(i + 1);
        if (hasValue())
            writeBool(input, state(i));
        writeText(input + QStringLiteral("Name"), name(i));
    }
}

bool DigitalInputsParameter::inStore() const
{
    // Only the state keys count here: a file holding just names gives no value, though
    // loadFromStore still takes the names.
    for (int i = 0; i < InputCount; ++i)
        if (storedText(QStringLiteral("_DS%1").arg(i + 1)))
            return true;
    return false;
}

void DigitalInputsParameter::loadFromStore()
{
    setSynced(false);
    // The names are the user's own and load alone; the states only make a
    // value when the file holds them.
    for (int i = 0; i < InputCount; ++i)
        m_names[static_cast<size_t>(i)] = readText(QStringLiteral("_DS%1Name").arg(i + 1), defaultName(i));
    if (!inStore())
        return;
    setHasValue(true);
    setOrigin(ValueOrigin::Stored);
    for (int i = 0; i < InputCount; ++i)
        m_states[static_cast<size_t>(i)] = readBool(QStringLiteral("_DS%1").arg(i + 1));
}

void DigitalInputsParameter::readFromTerminal()
{
    const std::optional<QByteArray> reply = transact(Commands::readParam(readCode()));
    // No answer keeps what the object holds, and it no longer counts as read.
    setSynced(reply && !reply->isEmpty());
    if (!isSynced())
        return;
    setHasValue(true);
    setTerminalBytes(reply->left(1));
    m_stateByte = static_cast<quint8>(reply->at(0));
    // Bit i gives input i: a byte 0x05 turns inputs 0 and 2 on. Bits 4 to 7 set no state but stay
    // in m_stateByte until the next setState.
    for (int i = 0; i < InputCount; ++i)
        m_states[static_cast<size_t>(i)] = m_stateByte & (1 << i);
}

void DigitalInputsParameter::setState(int i, bool on)
{
    setHasValue(true);
    if (valid(i))
        m_states[static_cast<size_t>(i)] = on;
    // Rebuilt from all four states, so any upper bits read from the terminal are dropped.
    m_stateByte = 0;
    for (int k = 0; k < InputCount; ++k)
        m_stateByte |= state(k) ? (1 << k) : 0;
}

void DigitalInputsParameter::setName(int i, const QString &text)
{
    if (valid(i))
        m_names[static_cast<size_t>(i)] = text;
}

void DigitalInputsParameter::writeToTerminal()
{
    const QByteArray byte(1, static_cast<char>(m_stateByte));
    if (transact(Commands::writeParam(writeCode(), byte)))
        setTerminalBytes(byte);
}
