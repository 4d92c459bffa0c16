/*
 * Reads port, speed and message header from the Setup section of a settings file opened read-only,
 * keeping the struct's defaults for whatever is missing or outside the known speeds.
 */
#include "CliSettings.h"

#include "settings/XmlStore.h"

#include <algorithm>
#include <array>

namespace {
const QString Setup = QStringLiteral("Setup");
constexpr std::array<qint32, 15> StoredRates
    = { 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };
} // namespace

bool CliSettings::isStoredRate(qint32 rate)
{
    // The table is searched in order; 9600 is found, 9601 is not.
    return std::find(StoredRates.begin(), StoredRates.end(), rate) != StoredRates.end();
}

CliSettings CliSettings::load(const QString &fileName, const std::function<void(const QString &)> &warn)
{
    CliSettings s;
    XmlStore store(fileName);
    store.setReadOnly(true);
    store.onWarning = warn;
    store.open();
    s.port = store.readString(Setup, QStringLiteral("Com"), s.port);
    // A stored 0 stands for the default speed; a text that is not a number
    // counts as absent.
    const int rate = store.readInteger(Setup, QStringLiteral("BaudRate"), 0);
    // A stored 0, a non-number or a speed outside the table keeps the default 9600.
    if (isStoredRate(rate))
        s.baudRate = rate;
    // The stored path is joined to messages.h with no separator added.
    s.messagesFile = store.readString(Setup, QStringLiteral("MessagesPath")) + QStringLiteral("messages.h");
    store.close();
    return s;
}
