/*
 * Two stateless conversions of QString identity texts for display.
 */
#include "IdentityText.h"

QString decodeCcid(const QString &text)
{
    constexpr int Swapped = 20;
    if (text.size() < Swapped)
        return {};
    QString swapped = text;
    // Only the first 20 characters are pair-swapped; after that, every non-digit in the whole text
    // is dropped.
    for (int i = 0; i < Swapped; i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    QString digits;
    for (QChar c : swapped)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

QString convertSerialNumber(SerialDirection direction, const QString &text)
{
    if (direction == SerialDirection::ToTerminal) {
        QString out = text;
        return out.remove(QLatin1Char(' '));
    }
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        out += text.at(i);
        // Spaces follow indexes 0 and 2 only, so a one-character text comes back with a trailing
        // space.
        if (i == 0 || i == 2)
            out += QLatin1Char(' ');
    }
    return out;
}
