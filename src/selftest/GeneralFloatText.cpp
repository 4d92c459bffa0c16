/*
 * Formats a floating-point value as text with at most 15 significant digits and no trailing zeros,
 * in plain decimal or in exponent form. It takes the rounded digits and the decimal exponent from
 * std::to_chars scientific output, then places the decimal point itself. NaN, infinities and zero
 * get fixed words.
 */
#include "GeneralFloatText.h"

#include <charconv>
#include <cmath>

namespace {
// Significant digits kept; exponents from 15 up switch to exponent form.
constexpr int Digits = 15;
// Exponents below this switch to exponent form, so 0.00001 is still written plainly.
constexpr int LowestFixedExponent = -5;
} // namespace

QString GeneralFloatText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // "-d.dddddddddddddde+XX": the rounded digits and the decimal exponent.
    // to_chars, unlike printf, writes "." whatever the C locale says.
    char buf[64];
    // A precision of Digits - 1 after the point gives Digits significant digits, e.g. 123.5
    // becomes "1.23500000000000e+02".
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, Digits - 1);
    const QString text = QString::fromLatin1(buf, written.ptr - buf);
    const qsizetype e = text.indexOf(u'e');
    const bool negative = text.startsWith(u'-');
    // Keeps the mantissa without sign and point: for "-1.23500000000000e+02" this is
    // "123500000000000".
    QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(u'.');
    const int exponent = text.mid(e + 1).toInt();
    // Trailing zeros are dropped but one digit always stays, so "123500000000000" becomes "1235".
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString out = negative ? QStringLiteral("-") : QString();
    // Exponent form: 0.0000012 gives digits "12" and exponent -6, written "1.2E-6"; 1e20 gives
    // "1E20".
    if (exponent < LowestFixedExponent || exponent >= Digits) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        return out + u'E' + QString::number(exponent);
    }
    if (exponent < 0)
        return out + QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    // Count of digits before the point: 123.5 has exponent 2, so three whole digits and the result
    // is "123.5".
    const int whole = exponent + 1;
    if (digits.size() <= whole)
        return out + digits + QString(whole - digits.size(), u'0');
    return out + digits.left(whole) + u'.' + digits.mid(whole);
}
