#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <string_view>

// Every parameter of the terminal the program knows, in the order the
// settings file keeps them.
enum class ParamId {
    HardwareVersion,
    BasePhone,
    BasePassword,
    OwnerPhone,
    OwnerPassword,
    DialingPhone,
    IpAddress,
    IpPort,
    Apn,
    ApnLogin,
    ApnPassword,
    Timer,
    Distance,
    PerimeterLatitude,
    PerimeterLongitude,
    PerimeterRadius,
    Speed,
    VoltageMin,
    VoltageMax,
    ParkingTime,
    ActivationFlags,
    ReloadFlags,
    TimerFlags,
    DistanceFlags,
    VoltageMaxFlags,
    VoltageMinFlags,
    SpeedFlags,
    PerimeterInFlags,
    PerimeterOutFlags,
    ParkingFlags,
    AlarmFlags,
    DigitalInputsFlags,
    DigitalInputs,
    InputsState,
    SimCcid,
    Imei,
    AdcFactor,
    SerialNumber,
    FirmwareVersion,
    AdcValue,
};

// How a value travels: one wire kind per parameter class.
enum class WireKind { Text, IpAddress, Word, DWord, Float, Interval, EventFlags, DigitalInputs };

// What a value means to the user: how it is shown, typed, kept and compared.
enum class ValueType {
    Text, // Windows-1251 text, at most 255 bytes
    Label, // text shown as the terminal sends it, never written
    Ccid, // the SIM card number, digit pairs swapped on the wire
    SerialNumber, // "A 12 123456" on the page, without spaces on the wire
    AdcFactor, // a float shown with three decimals
    IpAddress, // dotted quad
    Port, // a word typed as text
    Interval, // DD/HH/MM/SS
    Word,
    DWord,
    Coordinate, // a float, shown cut to three decimals
    Volts, // millivolts on the wire, volts on the page
    EventFlags, // SMS, GPRS, SMS to the owner
    Inputs, // the four digital inputs, with the names the user gave them
};

struct ParamDecl
{
    ParamId id;
    quint8 readCode;
    quint8 writeCode; // 0: never written
    WireKind wire;
    ValueType type;
    // The key in the section "Params" of the settings file and in the JSON.
    const char *key;
    bool stored; // kept in the settings file
    // What the user may type; values the terminal, a file or a profile give
    // need only fit the wire kind.
    double minimum = 0;
    double maximum = 0;

    constexpr bool written() const { return writeCode != 0; }
    constexpr bool limited() const { return minimum < maximum; }
    QString name() const { return QString::fromLatin1(key); }
};

namespace ParamDecls {

constexpr quint32 MaxDWord = 0xFFFFFFFFu;

// One row per parameter, in the order of ParamId.
inline constexpr std::array<ParamDecl, 40> All = { {
    { ParamId::HardwareVersion, 1, 128, WireKind::Text, ValueType::Text, "ProgrammVersion", true },
    { ParamId::BasePhone, 2, 129, WireKind::Text, ValueType::Text, "BasePhone", true },
    { ParamId::BasePassword, 3, 130, WireKind::Text, ValueType::Text, "BasePassword", true },
    { ParamId::OwnerPhone, 4, 131, WireKind::Text, ValueType::Text, "OwnerPhone", true },
    { ParamId::OwnerPassword, 5, 132, WireKind::Text, ValueType::Text, "OwnerPassword", true },
    { ParamId::DialingPhone, 6, 133, WireKind::Text, ValueType::Text, "DialingPhone", true },
    { ParamId::IpAddress, 7, 134, WireKind::IpAddress, ValueType::IpAddress, "IPAddr", true },
    { ParamId::IpPort, 8, 135, WireKind::Word, ValueType::Port, "IPPort", true, 0, 0xFFFF },
    { ParamId::Apn, 9, 136, WireKind::Text, ValueType::Text, "APN", true },
    { ParamId::ApnLogin, 10, 137, WireKind::Text, ValueType::Text, "APN_Login", true },
    { ParamId::ApnPassword, 11, 138, WireKind::Text, ValueType::Text, "APN_Password", true },
    { ParamId::Timer, 13, 140, WireKind::Interval, ValueType::Interval, "Timer", true },
    { ParamId::Distance, 15, 142, WireKind::DWord, ValueType::DWord, "Distance", true, 100, MaxDWord },
    { ParamId::PerimeterLatitude, 17, 144, WireKind::Float, ValueType::Coordinate, "PerimeterLatitude", true, -90, 90 },
    { ParamId::PerimeterLongitude, 18, 145, WireKind::Float, ValueType::Coordinate, "PerimeterLongitude", true, -180, 180 },
    { ParamId::PerimeterRadius, 19, 146, WireKind::Word, ValueType::Word, "PerimeterRadius", true, 1, 0xFFFF },
    { ParamId::Speed, 25, 152, WireKind::Word, ValueType::Word, "Speed", true, 0, 300 },
    { ParamId::VoltageMin, 21, 148, WireKind::Word, ValueType::Volts, "VoltageMIN", true, 6, 50 },
    { ParamId::VoltageMax, 23, 150, WireKind::Word, ValueType::Volts, "VoltageMAX", true, 6, 50 },
    { ParamId::ParkingTime, 27, 154, WireKind::Interval, ValueType::Interval, "ParkingTime", true },
    { ParamId::ActivationFlags, 29, 156, WireKind::EventFlags, ValueType::EventFlags, "ActivationProp", true },
    { ParamId::ReloadFlags, 30, 157, WireKind::EventFlags, ValueType::EventFlags, "ReloadProp", true },
    { ParamId::TimerFlags, 14, 141, WireKind::EventFlags, ValueType::EventFlags, "TimerProp", true },
    { ParamId::DistanceFlags, 16, 143, WireKind::EventFlags, ValueType::EventFlags, "DistanceProp", true },
    { ParamId::VoltageMaxFlags, 24, 151, WireKind::EventFlags, ValueType::EventFlags, "VoltageMaxProp", true },
    { ParamId::VoltageMinFlags, 22, 149, WireKind::EventFlags, ValueType::EventFlags, "VoltageMinProp", true },
    { ParamId::SpeedFlags, 26, 153, WireKind::EventFlags, ValueType::EventFlags, "SpeedProp", true },
    { ParamId::PerimeterInFlags, 39, 166, WireKind::EventFlags, ValueType::EventFlags, "PerimetrINProp", true },
    { ParamId::PerimeterOutFlags, 40, 167, WireKind::EventFlags, ValueType::EventFlags, "PerimetrOUTProp", true },
    { ParamId::ParkingFlags, 28, 155, WireKind::EventFlags, ValueType::EventFlags, "ParkingProp", true },
    { ParamId::AlarmFlags, 32, 159, WireKind::EventFlags, ValueType::EventFlags, "AlarmProp", true },
    { ParamId::DigitalInputsFlags, 44, 171, WireKind::EventFlags, ValueType::EventFlags, "DSensorsProp", true },
    { ParamId::DigitalInputs, 43, 170, WireKind::DigitalInputs, ValueType::Inputs, "DSensor", true },
    { ParamId::InputsState, 45, 0, WireKind::DigitalInputs, ValueType::Inputs, "InputsState", false },
    { ParamId::SimCcid, 12, 0, WireKind::Text, ValueType::Ccid, "SIMCCID", false },
    { ParamId::Imei, 41, 0, WireKind::Text, ValueType::Label, "IMEI", false },
    { ParamId::AdcFactor, 37, 164, WireKind::Float, ValueType::AdcFactor, "ADCFactor", false },
    { ParamId::SerialNumber, 38, 165, WireKind::Text, ValueType::SerialNumber, "SerialNumber", false },
    { ParamId::FirmwareVersion, 125, 0, WireKind::Text, ValueType::Label, "FirmwareVersion", false },
    { ParamId::AdcValue, 36, 0, WireKind::Word, ValueType::Word, "ADCValue", false },
} };

constexpr const ParamDecl &of(ParamId id)
{
    return All[static_cast<std::size_t>(id)];
}

constexpr bool indexedById()
{
    for (std::size_t i = 0; i < All.size(); ++i)
        if (static_cast<std::size_t>(All[i].id) != i)
            return false;
    return true;
}
static_assert(indexedById(), "the declarations must follow the order of ParamId");

// The terminal writes parameter n with code n + 127, and no two parameters
// share a code.
constexpr bool codesConsistent()
{
    for (std::size_t i = 0; i < All.size(); ++i) {
        if (All[i].written() && All[i].writeCode != All[i].readCode + 127)
            return false;
        for (std::size_t k = i + 1; k < All.size(); ++k)
            if (All[i].readCode == All[k].readCode || std::string_view(All[i].key) == All[k].key)
                return false;
    }
    return true;
}
static_assert(codesConsistent(), "read codes and keys are unique; write codes are read codes + 127");

// The configuration page's reading: identity first, then the values; the
// terminal's timer flags come first of the events.
inline constexpr ParamId ReadOrder[] = {
    ParamId::HardwareVersion,
    ParamId::FirmwareVersion,
    ParamId::SimCcid,
    ParamId::Imei,
    ParamId::AdcFactor,
    ParamId::SerialNumber,
    ParamId::BasePhone,
    ParamId::BasePassword,
    ParamId::OwnerPhone,
    ParamId::OwnerPassword,
    ParamId::DialingPhone,
    ParamId::IpAddress,
    ParamId::IpPort,
    ParamId::Apn,
    ParamId::ApnLogin,
    ParamId::ApnPassword,
    ParamId::Timer,
    ParamId::Distance,
    ParamId::PerimeterLatitude,
    ParamId::PerimeterLongitude,
    ParamId::PerimeterRadius,
    ParamId::Speed,
    ParamId::VoltageMax,
    ParamId::VoltageMin,
    ParamId::ParkingTime,
    ParamId::TimerFlags,
    ParamId::ActivationFlags,
    ParamId::ReloadFlags,
    ParamId::DistanceFlags,
    ParamId::VoltageMaxFlags,
    ParamId::VoltageMinFlags,
    ParamId::SpeedFlags,
    ParamId::PerimeterInFlags,
    ParamId::PerimeterOutFlags,
    ParamId::ParkingFlags,
    ParamId::AlarmFlags,
    ParamId::DigitalInputsFlags,
    ParamId::DigitalInputs,
};

// The configuration page's writing.
inline constexpr ParamId WriteOrder[] = {
    ParamId::HardwareVersion,
    ParamId::SerialNumber,
    ParamId::BasePhone,
    ParamId::BasePassword,
    ParamId::OwnerPhone,
    ParamId::OwnerPassword,
    ParamId::DialingPhone,
    ParamId::IpAddress,
    ParamId::IpPort,
    ParamId::Apn,
    ParamId::ApnLogin,
    ParamId::ApnPassword,
    ParamId::Timer,
    ParamId::Distance,
    ParamId::PerimeterLatitude,
    ParamId::PerimeterLongitude,
    ParamId::PerimeterRadius,
    ParamId::Speed,
    ParamId::VoltageMax,
    ParamId::VoltageMin,
    ParamId::ParkingTime,
    ParamId::ActivationFlags,
    ParamId::ReloadFlags,
    ParamId::TimerFlags,
    ParamId::DistanceFlags,
    ParamId::VoltageMaxFlags,
    ParamId::VoltageMinFlags,
    ParamId::SpeedFlags,
    ParamId::PerimeterInFlags,
    ParamId::PerimeterOutFlags,
    ParamId::ParkingFlags,
    ParamId::AlarmFlags,
    ParamId::DigitalInputsFlags,
    ParamId::DigitalInputs,
};

constexpr bool writesOnlyWritable()
{
    for (ParamId id : WriteOrder)
        if (!of(id).written())
            return false;
    return true;
}
static_assert(writesOnlyWritable(), "the writing may hold only parameters with a write code");

// The wire kind each value type travels as: the value types rely on it.
constexpr WireKind wireOf(ValueType type)
{
    switch (type) {
    case ValueType::IpAddress:
        return WireKind::IpAddress;
    case ValueType::Port:
    case ValueType::Word:
    case ValueType::Volts:
        return WireKind::Word;
    case ValueType::DWord:
        return WireKind::DWord;
    case ValueType::AdcFactor:
    case ValueType::Coordinate:
        return WireKind::Float;
    case ValueType::Interval:
        return WireKind::Interval;
    case ValueType::EventFlags:
        return WireKind::EventFlags;
    case ValueType::Inputs:
        return WireKind::DigitalInputs;
    case ValueType::Text:
    case ValueType::Label:
    case ValueType::Ccid:
    case ValueType::SerialNumber:
        break;
    }
    return WireKind::Text;
}

constexpr bool typesMatchWire()
{
    for (const ParamDecl &d : All)
        if (wireOf(d.type) != d.wire)
            return false;
    return true;
}
static_assert(typesMatchWire(), "a value type travels only as its wire kind");

// The declaration of a read code, a write code or a key; nullptr for none.
const ParamDecl *byReadCode(quint8 code);
const ParamDecl *byWriteCode(quint8 code);
const ParamDecl *byKey(const QString &key);

// The read codes of every parameter, for the simulated terminal's parser.
bool isReadCode(quint8 code);

} // namespace ParamDecls
