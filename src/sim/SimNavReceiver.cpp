/*
 * Simulates the receiver from one Fix. tick turns elapsed time into one burst of GGA, RMC, GSA and
 * GSV sentences per whole second, each wrapped by sentence with its XOR checksum. testBlock packs
 * the same fix into a binary report. Listed satellites are the first entries of the fixed Sky
 * table, and an invalid fix yields empty position fields and no satellites in use.
 */
#include "SimNavReceiver.h"

#include <QList>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {
// One sky entry as GSV reports it: PRN, elevation, azimuth and signal-to-noise ratio, where 0
// sends an empty field.
struct Satellite
{
    int prn;
    int elevation;
    int azimuth;
    int snr;
};

// The sky over the receiver: the first satellitesInUse of these are used.
constexpr Satellite Sky[] = {
    { 2, 45, 120, 38 },
    { 5, 61, 43, 41 },
    { 7, 28, 301, 33 },
    { 9, 72, 210, 44 },
    { 13, 15, 88, 29 },
    { 16, 34, 167, 36 },
    { 20, 52, 259, 40 },
    { 27, 11, 12, 24 },
    { 30, 39, 330, 35 },
    { 8, 6, 140, 19 },
    { 21, 3, 275, 0 },
};
constexpr int SkySize = int(std::size(Sky));

// Zero-pads to two digits; values of 100 or more are left whole.
QByteArray twoDigits(int v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

// ddmm.mmmm / dddmm.mmmm with the hemisphere letter.
QByteArray angle(double degrees, int degreeDigits, char positive, char negative)
{
    // The hemisphere comes from the sign and the digits from the magnitude: 55.7522 gives 55
    // degrees and 45.132 minutes, written 5545.1320,N.
    const double a = std::fabs(degrees);
    int whole = int(a);
    double minutes = (a - whole) * 60.0;
    // Minutes that would print as 60.0000 carry into the degrees: 55.9999999 rounds to 600000
    // ten-thousandths and is written 5600.0000.
    if (std::lround(minutes * 10000) >= 600000) {
        ++whole;
        minutes = 0;
    }
    return QByteArray::number(whole).rightJustified(degreeDigits, '0')
        + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ',' + (degrees < 0 ? negative : positive);
}

QByteArray timeField(const QDateTime &utc)
{
    const QTime t = utc.time();
    return twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second()) + ".00";
}

void appendFloat(QByteArray &b, float v)
{
    quint32 bits = 0;
    // Sends the float's bit pattern, little-endian, not a converted integer.
    std::memcpy(&bits, &v, sizeof bits);
    char le[4];
    qToLittleEndian(bits, le);
    b.append(le, 4);
}
} // namespace

QByteArray SimNavReceiver::sentence(const QByteArray &body)
{
    quint8 crc = 0;
    for (char c : body)
        crc ^= static_cast<quint8>(c);
    // The checksum covers only the body, without $ or *, and is written as two uppercase hex
    // digits.
    return '$' + body + '*' + QByteArray::number(crc, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QByteArray SimNavReceiver::positionText() const
{
    return QByteArray::number(std::fabs(m_fix.latitude), 'f', 5) + (m_fix.latitude < 0 ? 'S' : 'N') + ' '
        + QByteArray::number(std::fabs(m_fix.longitude), 'f', 5) + (m_fix.longitude < 0 ? 'W' : 'E');
}

QByteArray SimNavReceiver::tick(int ms, const QDateTime &utc)
{
    m_owedMs += ms;
    QByteArray out;
    while (m_owedMs >= 1000) {
        m_owedMs -= 1000;
        // Each burst is stamped with the moment its second ended: with 300 ms owed, tick(1900)
        // gives bursts at utc minus 1200 and utc minus 200 and keeps 200 ms.
        out.append(burst(utc.addMSecs(-m_owedMs)));
    }
    return out;
}

QByteArray SimNavReceiver::burst(const QDateTime &utc) const
{
    QByteArray out = gga(utc) + rmc(utc) + gsa();
    for (const QByteArray &s : gsv())
        out.append(s);
    return out;
}

QByteArray SimNavReceiver::gga(const QDateTime &utc) const
{
    const Fix &f = m_fix;
    QByteArray body = "GPGGA," + timeField(utc) + ',';
    // Without a fix the position fields stay empty and the quality field is 0.
    if (f.valid)
        body += angle(f.latitude, 2, 'N', 'S') + ',' + angle(f.longitude, 3, 'E', 'W') + ",1," + twoDigits(f.satellitesInUse)
            + ",0.9," + QByteArray::number(f.altitude, 'f', 1) + ",M,14.5,M,,";
    else
        body += ",,,,0,00,99.9,,M,,M,,";
    return sentence(body);
}

QByteArray SimNavReceiver::rmc(const QDateTime &utc) const
{
    const Fix &f = m_fix;
    const QDate d = utc.date();
    const QByteArray date = twoDigits(d.day()) + twoDigits(d.month()) + twoDigits(d.year() % 100);
    QByteArray body = "GPRMC," + timeField(utc) + ',';
    // Status A with position, speed and course for a valid fix, otherwise V; the date is sent
    // either way.
    if (f.valid)
        body += "A," + angle(f.latitude, 2, 'N', 'S') + ',' + angle(f.longitude, 3, 'E', 'W') + ','
            + QByteArray::number(f.speedKnots, 'f', 1) + ',' + QByteArray::number(f.course, 'f', 1) + ',' + date + ",,,A";
    else
        body += "V,,,,,,," + date + ",,,N";
    return sentence(body);
}

QByteArray SimNavReceiver::gsa() const
{
    QByteArray body = m_fix.valid ? "GPGSA,A,3," : "GPGSA,A,1,";
    // GSA has twelve satellite slots filled by the first used entries of Sky, the rest left empty;
    // a valid fix with 9 in use gives nine PRNs and three empty fields.
    const int used = m_fix.valid ? qMin(m_fix.satellitesInUse, 12) : 0;
    for (int i = 0; i < 12; ++i)
        body += (i < used && i < SkySize ? twoDigits(Sky[i].prn) : QByteArray()) + ',';
    body += m_fix.valid ? "1.6,0.9,1.3" : "99.9,99.9,99.9";
    return sentence(body);
}

QList<QByteArray> SimNavReceiver::gsv() const
{
    const int inView = qBound(0, m_fix.satellitesInView, SkySize);
    // Four satellites per GSV sentence and at least one sentence: 11 in view gives 3 sentences,
    // the last with 3 satellites, and 0 in view still sends one with none.
    const int count = qMax(1, (inView + 3) / 4);
    QList<QByteArray> out;
    for (int s = 0; s < count; ++s) {
        QByteArray body = "GPGSV," + QByteArray::number(count) + ',' + QByteArray::number(s + 1) + ',' + twoDigits(inView);
        for (int i = s * 4; i < qMin(inView, s * 4 + 4); ++i) {
            const Satellite &sat = Sky[i];
            body += ',' + twoDigits(sat.prn) + ',' + twoDigits(sat.elevation) + ','
                + QByteArray::number(sat.azimuth).rightJustified(3, '0') + ',' + (sat.snr ? twoDigits(sat.snr) : QByteArray());
        }
        out.append(sentence(body));
    }
    return out;
}

QByteArray SimNavReceiver::testBlock(const QDateTime &utc) const
{
    const Fix &f = m_fix;
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Layout: year as a little-endian word, one byte each for month, day, hour, minute and second,
    // A or V, five four-byte floats, then satellites in use (0 without a fix), giving 2 + 5 + 1 +
    // 20 + 1 bytes.
    QByteArray b(2, 0);
    qToLittleEndian(static_cast<quint16>(d.year()), b.data());
    for (int v : { d.month(), d.day(), t.hour(), t.minute(), t.second() })
        b.append(static_cast<char>(v));
    b.append(f.valid ? 'A' : 'V');
    appendFloat(b, float(f.latitude));
    appendFloat(b, float(f.longitude));
    appendFloat(b, f.altitude);
    appendFloat(b, f.speedKnots);
    appendFloat(b, f.course);
    b.append(static_cast<char>(satellitesInUse()));
    return b;
}
