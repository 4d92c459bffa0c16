/*
 * Opens the port, routes its received bytes into the link and marks the link connected; if opening
 * fails it returns false and leaves the link untouched.
 */
#include "ConnectLink.h"

#include "link/Link.h"
#include "link/Port.h"

bool connectLink(Link &link, Port &port)
{
    if (!port.open())
        return false;
    port.setReceiver([&link](const QByteArray &bytes) { link.receiveBytes(bytes); });
    link.setPort(&port);
    link.PortConnected = true;
    return true;
}
