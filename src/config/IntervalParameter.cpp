/*
 * Converts between the terminal's interval, four little-endian bytes counting seconds, and the
 * DD/HH/MM/SS text kept as the value. decode and encode go through the two static helpers, and
 * encode wraps the bytes in a write command with writeCode. Text is handled as Windows-1251 bytes.
 */
#include "IntervalParameter.h"

#include "ParameterError.h"
#include "Win1251.h"
#include "link/Commands.h"

#include <QRegularExpression>
#include <QtEndian>

IntervalParameter::IntervalParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : WireParameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    loadFromStore();
}

void IntervalParameter::decode(const QByteArray &reply)
{
    setValue(bytesToIntervalText(reply));
}

QByteArray IntervalParameter::encode() const
{
    return Commands::writeParam(writeCode(), intervalTextToBytes(value()));
}

QByteArray IntervalParameter::bytesToIntervalText(const QByteArray &bytes)
{
    // The terminal marks an unset interval with FF FF in the first two bytes.
    if (bytes.size() < 4 || (static_cast<quint8>(bytes.at(0)) == 0xFF && static_cast<quint8>(bytes.at(1)) == 0xFF))
        return "00/00/00/00";
    const quint32 s = qFromLittleEndian<quint32>(bytes.constData());
    // 90061 s gives 1 day, 1 hour, 1 minute and 1 second, so the text is "01/01/01/01"; a day
    // count above 99 prints three digits.
    const quint32 parts[] = { s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60 };
    QByteArray text;
    for (quint32 part : parts) {
        if (!text.isEmpty())
            text += '/';
        if (part < 10)
            text += '0';
        text += QByteArray::number(part);
    }
    return text;
}

QByteArray IntervalParameter::intervalTextToBytes(const QByteArray &text)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    static const quint32 unit[] = { 86400, 3600, 60, 1 };
    // Windows-1251 keeps ASCII digits as they are, so Latin-1 finds the same runs.
    const QString latin = QString::fromLatin1(text);
    quint32 seconds = 0;
    int index = 0;
    // Only digit runs count, so any separator works, and runs fill from days downward: "5" is five
    // days, "0/0/1/30" is 90 seconds.
    for (auto it = digits.globalMatch(latin); it.hasNext(); ++index) {
        const QString run = it.next().captured();
        if (index == 4)
            throw ParameterError(QStringLiteral("интервал «%1»: больше четырёх чисел").arg(Win1251::decode(text)));
        // A run longer than three digits is refused before toUInt. With every part at most 255,
        // the largest total is 22965555 seconds, well within quint32.
        bool ok = run.size() <= 3;
        const uint n = ok ? run.toUInt(&ok) : 0;
        if (!ok || n > MaxPart)
            throw ParameterError(
                QStringLiteral("интервал «%1»: число %2 больше %3").arg(Win1251::decode(text), run).arg(MaxPart));
        seconds += n * unit[index];
    }
    QByteArray bytes(4, '\0');
    qToLittleEndian(seconds, bytes.data());
    return bytes;
}
