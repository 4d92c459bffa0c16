#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ParameterRegistry;
class XmlStore;

// Where the value the configuration page shows for a parameter came from.
enum class ValueOrigin {
    None, // nothing read, loaded or typed: the object holds no value
    Stored, // the settings file at start-up: never read from this terminal
    Terminal, // read from the terminal (or written to it) and not changed since
    Unanswered, // a reading asked and got no valid answer, or stopped before asking
    File, // "Прочитать из файла"
    Profile, // taken from a profile (JSON)
    Edited, // typed by the user
};

// Values the user has not yet sent to the terminal.
inline bool isChange(ValueOrigin origin)
{
    return origin == ValueOrigin::Edited || origin == ValueOrigin::File || origin == ValueOrigin::Profile;
}

// The root of the parameter classes: the two command codes, the value as
// Windows-1251 bytes and where the value lives in the settings store.
class Parameter
{
public:
    Parameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key);
    virtual ~Parameter();
    Parameter(const Parameter &) = delete;
    Parameter &operator=(const Parameter &) = delete;

    // Writes the value under the key; an object without a value writes nothing.
    virtual void saveToStore();
    // Takes the key's value when the file has it (origin Stored), and forgets
    // that the value was read from the terminal; a missing key changes nothing.
    virtual void loadFromStore();

    quint8 writeCode() const { return m_writeCode; } // 0: never written
    quint8 readCode() const { return m_readCode; }
    XmlStore *store() const { return m_store; }
    QString section() const { return m_section; }
    QString key() const { return m_key; }

    QByteArray value() const { return m_value; }
    void setValue(const QByteArray &value)
    {
        m_value = value;
        m_hasValue = true;
    }
    // False until a reading, the settings file, a profile or the user gave a
    // value: such an object is shown empty and never sent.
    bool hasValue() const { return m_hasValue; }
    // Back to no value at all (a damaged one from the settings file).
    void dropValue()
    {
        m_value.clear();
        m_hasValue = false;
        m_origin = ValueOrigin::None;
    }
    // The value bytes the terminal last gave or took; nothing before.
    const std::optional<QByteArray> &terminalBytes() const { return m_terminal; }
    // True once the value was read from the terminal, until the next load; a
    // read that got no answer leaves it false.
    bool isSynced() const { return m_synced; }
    ValueOrigin origin() const { return m_origin; }
    void setOrigin(ValueOrigin origin) { m_origin = origin; }
    // Another terminal on the line: what the last one held says nothing of
    // it, so nothing is skipped as already there.
    void forgetTerminal()
    {
        m_terminal.reset();
        m_synced = false;
    }

    // True when the object has somewhere to keep its values. One without
    // loads nothing and keeps what it holds.
    bool hasStoreKey() const;
    // True when the settings file holds a value for the object.
    virtual bool inStore() const { return storedText({}).has_value(); }

protected:
    void setSynced(bool synced) { m_synced = synced; }
    void setHasValue(bool has) { m_hasValue = has; }
    void setTerminalBytes(const QByteArray &bytes) { m_terminal = bytes; }
    // The text under the key + suffix; nothing when the file lacks it.
    std::optional<QString> storedText(const QString &suffix) const;
    // Text and boolean values under the key + suffix, converted at the file boundary.
    QString readText(const QString &suffix, const QString &def) const;
    void writeText(const QString &suffix, const QString &value) const;
    bool readBool(const QString &suffix) const;
    void writeBool(const QString &suffix, bool value) const;
    std::optional<QByteArray> transact(const QByteArray &request) const;

private:
    ParameterRegistry &m_registry;
    XmlStore *m_store;
    QString m_section;
    QString m_key;
    quint8 m_writeCode;
    quint8 m_readCode;
    QByteArray m_value;
    std::optional<QByteArray> m_terminal;
    bool m_synced = false;
    bool m_hasValue = false;
    ValueOrigin m_origin = ValueOrigin::None;
};
