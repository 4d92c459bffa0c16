/*
 * Binds grid rows and cells to TerminalParams members through pointers-to-member, so the sequences
 * that walk the event rows, phones and APN cells share one list each. Each list is a
 * function-local static, built on the first call and returned by reference.
 */
#include "ConfigBinding.h"

#include "TerminalParams.h"

namespace ConfigBinding {

const QString DigitalSensorsRow = QStringLiteral("erDigitalSensors");

namespace {
using P = TerminalParams;
// Builds an EventRow from a Latin-1 row name, so the table below stays at one line per row.
EventRow ev(const char *row, EventFlagsParameter P::*param)
{
    return { QString::fromLatin1(row), param };
}
} // namespace

const QList<EventRow> &eventsWriteOrder()
{
    static const QList<EventRow> list = {
        ev("erActivationEvent", &P::activationFlags),
        ev("erReloadEvent", &P::reloadFlags),
        ev("erTimerEvent", &P::timerFlags),
        ev("erDistanceEvent", &P::distanceFlags),
        ev("erVoltageMaxEvent", &P::voltageMaxFlags),
        ev("erVoltageMinEvent", &P::voltageMinFlags),
        ev("erSpeedEvent", &P::speedFlags),
        ev("erPerimetrINEvent", &P::perimeterInFlags),
        ev("erPerimetrOUTEvent", &P::perimeterOutFlags),
        ev("erParkingEvent", &P::parkingFlags),
        ev("erAlarmProp", &P::alarmFlags),
        ev("erDSensorsEvent", &P::digitalInputsFlags),
    };
    return list;
}

const QList<EventRow> &eventsReadOrder()
{
    static const QList<EventRow> list = [] {
        QList<EventRow> l = eventsWriteOrder();
        // Index 2 is erTimerEvent: moving it to 0 gives timer, activation, reload, distance, and
        // then the rest in write order.
        l.move(2, 0); // the terminal's timer flags come first when reading
        return l;
    }();
    return list;
}

const QList<TextCell> &contactCells()
{
    // Each CellRef is the row name and the editor index within that row.
    static const QList<TextCell> list = {
        { { QStringLiteral("erBase"), 0 }, &P::basePhone },
        { { QStringLiteral("erBase"), 1 }, &P::basePassword },
        { { QStringLiteral("erOwner"), 0 }, &P::ownerPhone },
        { { QStringLiteral("erOwner"), 1 }, &P::ownerPassword },
        { { QStringLiteral("erDialing"), 0 }, &P::dialingPhone },
    };
    return list;
}

const QList<TextCell> &apnCells()
{
    static const QList<TextCell> list = {
        { { QStringLiteral("erAPN"), 0 }, &P::apn },
        { { QStringLiteral("erAPN"), 1 }, &P::apnLogin },
        { { QStringLiteral("erAPN"), 2 }, &P::apnPassword },
    };
    return list;
}

} // namespace ConfigBinding
