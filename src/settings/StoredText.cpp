#include "StoredText.h"

namespace StoredText {

namespace {

// The number of UTF-16 units at i that XML 1.0 can hold as they are: 1 or 2
// (a whole surrogate pair), 0 for a unit it cannot.
int allowedUnits(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c == 0x9 || c == 0xA || c == 0xD)
        return 1;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
        return 0;
    // A high surrogate passes only together with the low one after it, so the pair is copied in
    // one step of 2. A high surrogate on its own counts as 0.
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 0;
    return QChar::isLowSurrogate(c) ? 0 : 1;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

bool needsEscape(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const int n = allowedUnits(text, i);
        if (n == 0)
            return true;
        i += n;
    }
    return false;
}

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        const int n = allowedUnits(text, i);
        if (n == 0) {
            out += QStringLiteral("\\u") + QString::number(text.at(i).unicode(), 16).rightJustified(4, u'0').toUpper();
            ++i;
        } else if (text.at(i) == u'\\') {
            out += QStringLiteral("\\\\");
            ++i;
        } else {
            out += QStringView(text).mid(i, n);
            i += n;
        }
    }
    return out;
}

QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        if (text.at(i + 1) == u'\\') {
            out += c;
            ++i;
            continue;
        }
        // An escape takes six units: the backslash, u and four hex digits. A shorter tail or a
        // non-hex digit leaves the backslash as plain text, and the loop goes on with the next
        // character.
        if (text.at(i + 1) == u'u' && i + 6 <= text.size()) {
            char16_t value = 0;
            bool ok = true;
            for (int k = 2; k < 6 && ok; ++k) {
                const int d = hexDigit(text.at(i + k));
                ok = d >= 0;
                value = char16_t(value * 16 + (ok ? d : 0));
            }
            if (ok) {
                out += QChar(value);
                i += 5;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace StoredText
