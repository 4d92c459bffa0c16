#pragma once

#include <QByteArray>

#include <QtGlobal>

// One frame being received or stored in the reply ring.
struct ReceivedFrame
{
    quint8 code = 0; // command code
    quint8 length = 0; // payload length announced by the frame
    quint8 received = 0; // payload bytes received so far
    quint8 checksum = 0; // running XOR of code, length and payload
    QByteArray payload; // length bytes once complete
};
