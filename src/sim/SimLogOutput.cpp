/*
 * Produces the terminal's log output as records: a two-byte little-endian message number, looked
 * up by name in the message header, followed by the message's text bytes. restartRecord returns
 * the clear marker at once and queues a fixed boot sequence. tick then releases records at m_rate
 * per second, draining that queue before cycling through nextRecord's working-cycle messages,
 * which read live values from the terminal.
 */
#include "SimLogOutput.h"

#include "SimTerminal.h"

#include <QStringEncoder>
#include <QtEndian>

namespace {
QByteArray cp1251(const QString &text)
{
    // Turns the text into Windows-1251 bytes for messages carrying non-Latin text.
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}
} // namespace

SimLogOutput::SimLogOutput() = default;

QByteArray SimLogOutput::record(const char *name, const QByteArray &data) const
{
    const int n = m_header.number(name);
    // An unknown name trips the assert in debug builds; otherwise it goes out as number 0.
    Q_ASSERT_X(n >= 0, "SimLogOutput", name);
    QByteArray payload(2, 0);
    qToLittleEndian(static_cast<quint16>(qMax(n, 0)), payload.data());
    // At most 253 data bytes, so a record never exceeds 255 bytes.
    payload.append(data.left(253));
    return payload;
}

QByteArray SimLogOutput::restartRecord(int bootMs)
{
    m_boot = {
        record("MSG_START", " 3.4.17"),
        record("MSG_RESET_CAUSE", cp1251(QStringLiteral(" перезапуск по команде"))),
        record("MSG_POWER_ON"),
        record("MSG_PARAMS_LOADED"),
        record("MSG_GSM_INIT"),
        record("MSG_SIM_READY"),
        record("MSG_GSM_REG", " MTS RUS"),
    };
    m_step = 0;
    // Starting the owed time at minus bootMs means the first boot record comes out only after
    // bootMs plus one interval.
    m_owedMs = -bootMs; // nothing before the marker
    return record("MSG_CLEAR");
}

QList<QByteArray> SimLogOutput::tick(int ms, const SimTerminal &terminal)
{
    QList<QByteArray> out;
    // A rate of zero or less produces nothing and leaves the owed time where it was.
    if (m_rate <= 0)
        return out;
    m_owedMs += ms;
    const double interval = 1000.0 / m_rate;
    // Whole intervals are paid out and the remainder is carried: at 4 records a second (250 ms), a
    // 600 ms tick gives two records and carries 100 ms.
    while (m_owedMs >= interval) {
        m_owedMs -= interval;
        out.append(m_boot.isEmpty() ? nextRecord(terminal) : m_boot.takeFirst());
    }
    return out;
}

QByteArray SimLogOutput::nextRecord(const SimTerminal &terminal)
{
    // One pass of the terminal's working cycle: modem, navigation, supply,
    // fuel, a packet to the server and its acknowledgement, a timer event.
    constexpr int Steps = 11;
    // m_step keeps counting across passes and the modulo picks the step, so the cycle resumes
    // where the last tick left it.
    const int step = m_step++ % Steps;
    switch (step) {
    case 0:
        return record("MSG_GSM_SIGNAL", " 21");
    case 1:
        return record("MSG_GSM_ANSWER", " {+CSQ: 21,0\r\n\r\nOK}");
    case 2:
        return record("MSG_GPRS_CONNECT", " " + terminal.parameters().value(ParamId::Apn));
    case 3:
        return record("MSG_NAV_FIX", " " + number(terminal.navReceiver().satellitesInUse()));
    case 4:
        return record("MSG_NAV_POS", " " + terminal.navReceiver().positionText());
    case 5:
        return record("MSG_SUPPLY", " " + number(terminal.supplyMillivolts()));
    case 6:
        return record("MSG_FUEL", " " + number(terminal.fuelTable().litresFor(terminal.fuelAdc())));
    case 7:
        // Packet sizes cycle through 48, 56, 64, 72 and 80 as the acknowledgement step counts
        // packets.
        return record("MSG_TCP_SEND", number(48 + (m_packets % 5) * 8));
    case 8:
        return record("MSG_TCP_ACK", " " + number(++m_packets));
    case 9:
        return record("MSG_EVT_TIMER");
    default:
        return record("MSG_HEARTBEAT");
    }
}
