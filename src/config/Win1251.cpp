#include "Win1251.h"

#include "ParameterError.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Win1251 {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

namespace {
[[noreturn]] void refuseCharacter(QStringView ch)
{
    throw ParameterError(QStringLiteral("символ «%1» нельзя передать в терминал (кодировка Windows-1251)").arg(ch));
}
} // namespace

QByteArray encode(const QString &text)
{
    if (text.size() > MaxBytes)
        throw ParameterError(QStringLiteral("текст длиной %1 символов, допустимо не более %2").arg(text.size()).arg(MaxBytes));
    QStringEncoder encoder("windows-1251");
    QByteArray out = encoder.encode(text);
    // ICU may substitute instead of failing: the round trip tells for sure.
    if (!encoder.hasError() && out.size() == text.size() && decode(out) == text)
        return out;
    // Only now, for the message, character by character to find the one that
    // does not fit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, n);
        QStringEncoder one("windows-1251");
        const QByteArray b = one.encode(ch);
        if (one.hasError() || b.size() != 1 || decode(b) != ch)
            refuseCharacter(ch);
        i += n - 1;
    }
    throw ParameterError(QStringLiteral("текст «%1» нельзя передать в терминал (кодировка Windows-1251)").arg(text));
}

} // namespace Win1251
