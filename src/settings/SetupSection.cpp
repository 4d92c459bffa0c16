/*
 * Keeps the Setup section's port name, speed and message path in an XmlStore. read takes them from
 * a store the caller holds open. load opens a read-only store on a file only long enough to call
 * read. The two write functions only change a store the caller has open; that store's last close
 * saves them.
 */
#include "SetupSection.h"

#include "XmlStore.h"
#include "link/BaudRates.h"
#include "link/PortCatalog.h"

#include <QFileInfo>

namespace {
const QString Section = QStringLiteral("Setup");
const QString PortKey = QStringLiteral("Com");
const QString BaudRateKey = QStringLiteral("BaudRate");
const QString MessagesPathKey = QStringLiteral("MessagesPath");
} // namespace

SetupSection SetupSection::read(const XmlStore &store)
{
    SetupSection s;
    s.port = store.readString(Section, PortKey, PortCatalog::defaultPortName());
    const int stored = store.readInteger(Section, BaudRateKey, 0);
    // A stored speed counts only when BaudRates::index gives it a positive position. A 0 from an
    // absent or non-numeric key, or a speed outside the table, falls back to BaudRates::Default.
    s.baudRate = BaudRates::index(stored) > 0 ? stored : BaudRates::Default;
    s.messagesPath = store.readString(Section, MessagesPathKey);
    return s;
}

SetupSection SetupSection::load(const QString &fileName, const std::function<void(const QString &)> &warn)
{
    // Without a file no store is made, so nothing is read or created. messagesPath stays empty, as
    // read leaves it for an absent key.
    if (!QFileInfo::exists(fileName)) {
        SetupSection s;
        s.port = PortCatalog::defaultPortName();
        s.baudRate = BaudRates::Default;
        return s;
    }
    XmlStore store(fileName);
    store.setReadOnly(true);
    store.onWarning = warn;
    store.open();
    const SetupSection s = read(store);
    store.close();
    return s;
}

void SetupSection::writePort(XmlStore &store, const Port::Settings &settings)
{
    store.writeString(Section, PortKey, settings.name);
    // The name is always written; the speed only when it is in the table, so a custom speed keeps
    // whatever speed was stored before.
    if (BaudRates::index(settings.baudRate) > 0)
        store.writeInteger(Section, BaudRateKey, settings.baudRate);
}

void SetupSection::writeMessagesPath(XmlStore &store, const QString &messagesPath)
{
    store.writeString(Section, MessagesPathKey, messagesPath);
}
