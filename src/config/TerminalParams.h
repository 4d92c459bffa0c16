#pragma once

#include "DWordParameter.h"
#include "DigitalInputsParameter.h"
#include "EventFlagsParameter.h"
#include "FloatParameter.h"
#include "IntervalParameter.h"
#include "IpAddressParameter.h"
#include "ParameterRegistry.h"

#include "TextParameter.h"
#include "WordParameter.h"
#include <QStringList>

// The terminal's 40 parameter objects, created in this order (the order of
// parameters(), of the settings file and of the progress count). Codes come
// from the command catalogue; objects 1-33 keep their value in the section
// "Params" of the store under their catalogue name, the identity values and
// the two check-only objects do not.
class TerminalParams : public ParameterRegistry
{
public:
    // Each object loads its stored value while it is created; the store is
    // opened for that and closed again (a failing close is ignored).
    explicit TerminalParams(XmlStore *store, TransactFn transact = {});

    static const QString Section; // "Params"

    XmlStore *store() const { return m_store; }

    // The object of a catalogue name; raises std::logic_error for a name that
    // is not one (names come from the source, not from input).
    Parameter &find(const QString &name) const;
    template <class T> T &get(const QString &name) const { return dynamic_cast<T &>(find(name)); }

private:
    XmlStore *m_store; // first: every object below reads it while it is built
    QStringList m_names; // the catalogue names, in the order of parameters()

    // name: the catalogue entry, which is also the settings key.
    template <class T> T stored(const char *name);
    template <class T> T unstored(const char *name);

public:
    TextParameter hardwareVersion = stored<TextParameter>("ProgrammVersion");
    TextParameter basePhone = stored<TextParameter>("BasePhone");
    TextParameter basePassword = stored<TextParameter>("BasePassword");
    TextParameter ownerPhone = stored<TextParameter>("OwnerPhone");
    TextParameter ownerPassword = stored<TextParameter>("OwnerPassword");
    TextParameter dialingPhone = stored<TextParameter>("DialingPhone");
    IpAddressParameter ipAddress = stored<IpAddressParameter>("IPAddr");
    WordParameter ipPort = stored<WordParameter>("IPPort");
    TextParameter apn = stored<TextParameter>("APN");
    TextParameter apnLogin = stored<TextParameter>("APN_Login");
    TextParameter apnPassword = stored<TextParameter>("APN_Password");
    IntervalParameter timerInterval = stored<IntervalParameter>("Timer");
    DWordParameter distance = stored<DWordParameter>("Distance");
    FloatParameter perimeterLatitude = stored<FloatParameter>("PerimeterLatitude");
    FloatParameter perimeterLongitude = stored<FloatParameter>("PerimeterLongitude");
    WordParameter perimeterRadius = stored<WordParameter>("PerimeterRadius");
    WordParameter speed = stored<WordParameter>("Speed");
    WordParameter voltageMin = stored<WordParameter>("VoltageMIN");
    WordParameter voltageMax = stored<WordParameter>("VoltageMAX");
    IntervalParameter parkingTime = stored<IntervalParameter>("ParkingTime");
    EventFlagsParameter activationFlags = stored<EventFlagsParameter>("ActivationProp");
    EventFlagsParameter reloadFlags = stored<EventFlagsParameter>("ReloadProp");
    EventFlagsParameter timerFlags = stored<EventFlagsParameter>("TimerProp");
    EventFlagsParameter distanceFlags = stored<EventFlagsParameter>("DistanceProp");
    EventFlagsParameter voltageMaxFlags = stored<EventFlagsParameter>("VoltageMaxProp");
    EventFlagsParameter voltageMinFlags = stored<EventFlagsParameter>("VoltageMinProp");
    EventFlagsParameter speedFlags = stored<EventFlagsParameter>("SpeedProp");
    EventFlagsParameter perimeterInFlags = stored<EventFlagsParameter>("PerimetrINProp");
    EventFlagsParameter perimeterOutFlags = stored<EventFlagsParameter>("PerimetrOUTProp");
    EventFlagsParameter parkingFlags = stored<EventFlagsParameter>("ParkingProp");
    EventFlagsParameter alarmFlags = stored<EventFlagsParameter>("AlarmProp");
    EventFlagsParameter digitalInputsFlags = stored<EventFlagsParameter>("DSensorsProp");
    DigitalInputsParameter digitalInputs = stored<DigitalInputsParameter>("DSensor");
    DigitalInputsParameter inputsState = unstored<DigitalInputsParameter>("InputsState");
    TextParameter simCcid = unstored<TextParameter>("SIMCCID");
    TextParameter imei = unstored<TextParameter>("IMEI");
    FloatParameter adcFactor = unstored<FloatParameter>("ADCFactor");
    TextParameter serialNumber = unstored<TextParameter>("SerialNumber");
    TextParameter firmwareVersion = unstored<TextParameter>("FirmwareVersion");
    WordParameter adcValue = unstored<WordParameter>("ADCValue");
};
