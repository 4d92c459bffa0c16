#pragma once

#include "Parameter.h"

// Three notification flags of one event packed in a byte: bit 0 SMS, bit 1
// GPRS, bit 3 SMS to the owner, bit 7 "flags valid".
class EventFlagsParameter : public Parameter
{
public:
    EventFlagsParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr,
        QString section = {}, QString key = {});

    // Loading sets the flags only: the byte follows them at the next setter.
    void saveToStore() override;
    void loadFromStore() override;
    bool inStore() const override;

    // One read; no answer keeps the flags.
    void readFromTerminal();
    // Always sent: the terminal keeps no "unchanged" state for flags.
    void writeToTerminal();

    bool sms() const { return m_sms; }
    bool gprs() const { return m_gprs; }
    bool smsOwner() const { return m_smsOwner; }
    quint8 flagsByte() const { return m_flagsByte; }
    // The byte the terminal keeps for these flags.
    static quint8 byteFor(bool sms, bool gprs, bool smsOwner);
    void setSms(bool on);
    void setGprs(bool on);
    void setSmsOwner(bool on);

private:
    void updateFlagsByte();

    bool m_sms = false;
    bool m_gprs = false;
    bool m_smsOwner = false;
    quint8 m_flagsByte = 0;
};
