/*
 * Plays the terminal's fuel-sensor side on a ScriptedPort: the constructor installs a handler on
 * port.device that cuts each written frame down to its body, records it in bodies and dispatches
 * on the command byte. Point reads, point writes and level reads each take the next scripted reply
 * through answer, falling back when their script is empty. Writes judged accepted also update
 * kept, and with keepsTable set, point reads beyond their script are served by keptPoint, whose
 * cursor depends on each request's row byte.
 */
#include "FuelDevice.h"

#include "ScriptedPort.h"

#include "link/Commands.h"
#include "link/Link.h"

FuelDevice::FuelDevice(ScriptedPort &port)
    : m_port(port)
{
    port.device = [this](const QByteArray &frame) {
        // For example, a 10-byte frame gives a 5-byte body, bytes 4 to 8.
        const QByteArray body = frame.mid(4, frame.size() - 5);
        bodies.append(body);
        switch (static_cast<quint8>(body[0])) {
        case Commands::cmdReadFuelPoint:
            // Refusals are used up before the script and answer with a Nak, leaving pointReplies
            // untouched.
            if (pointRefusals > 0) {
                --pointRefusals;
                m_port.reply(terminalFrame(Commands::cmdNak, {}));
                break;
            }
            answer(pointReplies, Commands::cmdReadFuelPoint,
                keepsTable && pointReplies.isEmpty() ? keptPoint(body.size() > 2 ? static_cast<quint8>(body[2]) : 0)
                                                     : std::nullopt);
            break;
        case Commands::cmdWriteFuelPoint: {
            // Predicts the reply that answer is about to take: an empty script defaults to one
            // zero byte, a scripted reply counts as accepted when it starts with a zero byte, and
            // silence does not; keep therefore runs before answer pops the reply.
            const bool accepted = writeReplies.isEmpty() || (writeReplies.first() && writeReplies.first()->startsWith('\0'));
            if (accepted)
                keep(body);
            answer(writeReplies, Commands::cmdWriteFuelPoint, QByteArray(1, '\0'));
            break;
        }
        case Commands::cmdReadFuelLevel:
            answer(levelReplies, Commands::cmdReadFuelLevel, std::nullopt);
            break;
        default:
            break;
        }
    };
}

void FuelDevice::answer(Script &script, quint8 code, const std::optional<QByteArray> &fallback)
{
    const std::optional<QByteArray> reply = script.isEmpty() ? fallback : script.takeFirst();
    if (reply)
        m_port.reply(terminalFrame(code, *reply));
}

void FuelDevice::keep(const QByteArray &body)
{
    // Only 8-byte bodies are kept: the value 4 in byte 6 clears the table, and any other value
    // stores bytes 2 to 5 under the row byte 7.
    if (body.size() != 8)
        return;
    if (static_cast<quint8>(body[6]) == 4)
        kept.clear();
    else
        kept[static_cast<quint8>(body[7])] = body.mid(2, 4);
}

std::optional<QByteArray> FuelDevice::keptPoint(quint8 k)
{
    // Rows never written read as zero up to the highest row kept.
    m_cursor = k == 0 ? 0 : m_cursor + 1;
    const int size = kept.isEmpty() ? 0 : kept.lastKey() + 1;
    if (m_cursor >= size)
        return point(0, 0, 3, static_cast<quint8>(qMin(m_cursor, 9)));
    const QByteArray p = kept.value(static_cast<quint8>(m_cursor), QByteArray(4, '\0'));
    const auto word
        = [&p](int at) { return static_cast<quint16>(static_cast<quint8>(p[at]) | static_cast<quint8>(p[at + 1]) << 8); };
    return point(word(0), word(2), m_cursor == size - 1 ? 2 : 1, static_cast<quint8>(m_cursor));
}

QList<QByteArray> FuelDevice::bodiesWithCode(quint8 code) const
{
    QList<QByteArray> out;
    for (const QByteArray &b : bodies)
        if (static_cast<quint8>(b[0]) == code)
            out.append(b);
    return out;
}

QByteArray FuelDevice::point(quint16 litres100, quint16 adc, quint8 state, quint8 index)
{
    QByteArray p;
    p.append(static_cast<char>(litres100 & 0xFF)).append(static_cast<char>(litres100 >> 8));
    p.append(static_cast<char>(adc & 0xFF)).append(static_cast<char>(adc >> 8));
    p.append(static_cast<char>(state)).append(static_cast<char>(index));
    return p;
}

FuelDevice::Script FuelDevice::silence()
{
    // One silent entry for each of the link's tries, up to Link::MaxFrames.
    return Script(Link::MaxFrames, std::nullopt);
}
