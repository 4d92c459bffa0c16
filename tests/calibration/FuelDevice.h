#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

class ScriptedPort;

// The fuel table side of a terminal, scripted frame by frame: each written
// frame takes the next reply of its command's script (nullopt: no answer).
class FuelDevice
{
public:
    using Script = QList<std::optional<QByteArray>>;

    explicit FuelDevice(ScriptedPort &port);

    Script pointReplies; // to 0x14; silence once used up, unless keepsTable
    Script writeReplies; // to 0x93; "accepted" once used up
    Script levelReplies; // to 0x21; silence once used up
    int pointRefusals = 0; // the next 0x14 requests get a negative reply, before the script

    // Points it accepted are kept by row index (the clear command empties
    // them), and 0x14 requests beyond the script walk through them.
    bool keepsTable = false;
    QMap<quint8, QByteArray> kept; // row index: litres (2 bytes), ADC value (2 bytes)

    // Every request body the program wrote, without preamble and checksum.
    QList<QByteArray> bodies;
    QList<QByteArray> bodiesWithCode(quint8 code) const;

    static QByteArray point(quint16 litres100, quint16 adc, quint8 state, quint8 index);
    // No answer to a request and to all of the link's repeats of it.
    static Script silence();

private:
    void answer(Script &script, quint8 code, const std::optional<QByteArray> &fallback);
    std::optional<QByteArray> keptPoint(quint8 k);
    void keep(const QByteArray &body);

    ScriptedPort &m_port;
    int m_cursor = 0;
};
