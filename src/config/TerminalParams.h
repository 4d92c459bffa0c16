#pragma once

#include "DWordParameter.h"
#include "DigitalInputsParameter.h"
#include "EventFlagsParameter.h"
#include "FloatParameter.h"
#include "IntervalParameter.h"
#include "IpAddressParameter.h"
#include "ParamRegistry.h"
#include "TextParameter.h"
#include "WordParameter.h"

// The terminal's 40 parameter objects, created in this order (the order of
// ParamList, of the settings file and of the progress count). Codes come from
// the command catalogue; objects 1-33 keep their value in the section "Params"
// of the store, the identity values and the two check-only objects do not.
class TerminalParams : public ParamRegistry
{
public:
    // Each object loads its stored value while it is created; the store is
    // opened for that and closed again (a failing close is ignored).
    explicit TerminalParams(XmlStore *store, TransactFn transact = {});

    static const QString Section; // "Params"

    XmlStore *store() const { return m_store; }

private:
    XmlStore *m_store; // first: every object below reads it while it is built

    template <class T> T stored(const char *name);
    template <class T> T unstored(const char *name);

public:
    TextParameter ProgrammVersion = stored<TextParameter>("ProgrammVersion");
    TextParameter BasePhone = stored<TextParameter>("BasePhone");
    TextParameter BasePassword = stored<TextParameter>("BasePassword");
    TextParameter OwnerPhone = stored<TextParameter>("OwnerPhone");
    TextParameter OwnerPassword = stored<TextParameter>("OwnerPassword");
    TextParameter DialingPhone = stored<TextParameter>("DialingPhone");
    IpAddressParameter IPAddr = stored<IpAddressParameter>("IPAddr");
    WordParameter IPPort = stored<WordParameter>("IPPort");
    TextParameter APN = stored<TextParameter>("APN");
    TextParameter APN_Login = stored<TextParameter>("APN_Login");
    TextParameter APN_Password = stored<TextParameter>("APN_Password");
    IntervalParameter Timer = stored<IntervalParameter>("Timer");
    DWordParameter Distance = stored<DWordParameter>("Distance");
    FloatParameter PerimeterLatitude = stored<FloatParameter>("PerimeterLatitude");
    FloatParameter PerimeterLongitude = stored<FloatParameter>("PerimeterLongitude");
    WordParameter PerimeterRadius = stored<WordParameter>("PerimeterRadius");
    WordParameter Speed = stored<WordParameter>("Speed");
    WordParameter VoltageMIN = stored<WordParameter>("VoltageMIN");
    WordParameter VoltageMAX = stored<WordParameter>("VoltageMAX");
    IntervalParameter ParkingTime = stored<IntervalParameter>("ParkingTime");
    EventFlagsParameter ActivationProp = stored<EventFlagsParameter>("ActivationProp");
    EventFlagsParameter ReloadProp = stored<EventFlagsParameter>("ReloadProp");
    EventFlagsParameter TimerProp = stored<EventFlagsParameter>("TimerProp");
    EventFlagsParameter DistanceProp = stored<EventFlagsParameter>("DistanceProp");
    EventFlagsParameter VoltageMaxProp = stored<EventFlagsParameter>("VoltageMaxProp");
    EventFlagsParameter VoltageMinProp = stored<EventFlagsParameter>("VoltageMinProp");
    EventFlagsParameter SpeedProp = stored<EventFlagsParameter>("SpeedProp");
    EventFlagsParameter PerimetrINProp = stored<EventFlagsParameter>("PerimetrINProp");
    EventFlagsParameter PerimetrOUTProp = stored<EventFlagsParameter>("PerimetrOUTProp");
    EventFlagsParameter ParkingProp = stored<EventFlagsParameter>("ParkingProp");
    EventFlagsParameter AlarmProp = stored<EventFlagsParameter>("AlarmProp");
    EventFlagsParameter DSensorsProp = stored<EventFlagsParameter>("DSensorsProp");
    DigitalInputsParameter DSensor = stored<DigitalInputsParameter>("DSensor");
    DigitalInputsParameter InputsState = unstored<DigitalInputsParameter>("InputsState");
    TextParameter SIMCCID = unstored<TextParameter>("SIMCCID");
    TextParameter IMEI = unstored<TextParameter>("IMEI");
    FloatParameter ADCFactor = unstored<FloatParameter>("ADCFactor");
    TextParameter SerialNumber = unstored<TextParameter>("SerialNumber");
    TextParameter FirmwareVersion = unstored<TextParameter>("FirmwareVersion");
    WordParameter ADCValue = unstored<WordParameter>("ADCValue");

    const int ParamCount;
};
