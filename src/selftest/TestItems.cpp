/*
 * Lists the selectable tests in display order, each with its caption and its bit in the test mask.
 */
#include "TestItems.h"

namespace TestItems {

const QList<Item> &items()
{
    // A function-local static, built once on first call; the order sets both the checkbox
    // positions and the index-to-bit lookup.
    static const QList<Item> list = {
        { QStringLiteral("Проверка ГЛОНАСС/GPS"), Commands::testGps },
        { QStringLiteral("Проверка GSM CCID"), Commands::testCcid },
        { QStringLiteral("Проверка GSM IMEI"), Commands::testImei },
        { QStringLiteral("Аудиотракт"), Audio },
        { QStringLiteral("Проверка FLASH памяти"), Commands::testFlash },
        { QStringLiteral("Проверка управления реле"), Relays },
        { QStringLiteral("Калибровка АЦП"), Adc },
    };
    return list;
}

} // namespace TestItems
