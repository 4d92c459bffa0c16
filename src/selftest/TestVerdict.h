#pragma once

#include <QtGlobal>

// What a test run judged: one of the tests, passed or failed. The result
// view colours its lines and the command-line tool decides by these values,
// so neither depends on how a result line is worded.
struct TestVerdict
{
    enum class Item : quint8 {
        Gps, // the terminal's own verdict on its receiver
        GpsData, // whether the receiver's time and fix are valid
        SimCard, // reading the SIM card number (CCID)
        Imei, // reading the modem's IMEI
        Flash,
        Sram,
        Audio,
        OutgoingCall,
        Relays,
        AdcCalibration,
    };

    Item item;
    bool passed;

    bool operator==(const TestVerdict &) const = default;
};
