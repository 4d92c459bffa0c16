#pragma once

#include "link/Commands.h"

#include <QList>
#include <QString>

// The tests the operator can tick, with their bit in the test mask: the
// terminal's own tests have the bits of the command catalogue (Commands::
// TestKind), the operator's take the bits the terminal leaves free.
namespace TestItems {

enum OperatorBit : quint8 {
    Audio = 0x08,
    Relays = 0x40,
    Adc = 0x80,
};

// The tests only the operator can judge; they never go to the terminal.
constexpr quint8 OperatorTests = Audio | Relays | Adc;

struct Item
{
    QString caption;
    quint8 bit;
};

// The seven items of the selection, in display order.
const QList<Item> &items();

} // namespace TestItems
