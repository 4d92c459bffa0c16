#pragma once

#include "Parameter.h"

#include <QString>

#include <array>

// Four digital input states packed in a byte (bits 0..3), and the names the
// user gave the inputs. The names live only in the settings file, never in
// the terminal, so they are kept as Unicode text.
class DigitalInputsParameter : public Parameter
{
public:
    static constexpr int InputCount = 4;

    DigitalInputsParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr,
        QString section = {}, QString key = {});

    // Loading sets the states and names only: the byte follows the states at
    // the next setState().
    void saveToStore() override;
    void loadFromStore() override;
    bool inStore() const override;

    // One read; no answer keeps the states.
    void readFromTerminal();
    // Always sent, like the event flags.
    void writeToTerminal();

    // Input i (0..3); any other index reads as off and unnamed and sets nothing.
    bool state(int i) const;
    QString name(int i) const;
    void setState(int i, bool on);
    void setName(int i, const QString &text);
    quint8 stateByte() const { return m_stateByte; }

private:
    std::array<bool, InputCount> m_states {};
    std::array<QString, InputCount> m_names;
    quint8 m_stateByte = 0;
};
