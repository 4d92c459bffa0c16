#include "TextParameter.h"

#include "ParameterError.h"
#include "link/Commands.h"

TextParameter::TextParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : WireParameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    // Loaded here rather than in WireParameter: a base constructor cannot reach the
    // loading of the class being built.
    loadFromStore();
}

void TextParameter::decode(const QByteArray &reply)
{
    setValue(reply);
}

QByteArray TextParameter::encode() const
{
    const QByteArray text = value();
    if (text.size() > MaxLength)
        throw ParameterError(QStringLiteral("текст длиной %1 байт, допустимо не более %2").arg(text.size()).arg(MaxLength));
    // A zero byte is kept as the terminal sent it and stored as it was, but a
    // text with one is never sent back.
    if (text.contains('\0'))
        throw ParameterError(QStringLiteral("символ с кодом 0 (NUL) нельзя передать в терминал"));
    return Commands::writeParam(writeCode(), text);
}

QByteArray TextParameter::bytesToDottedQuad(const QByteArray &bytes)
{
    if (bytes.size() != 4)
        return {};
    QByteArray text;
    for (int i = 0; i < 4; ++i) {
        if (i)
            text += '.';
        text += QByteArray::number(static_cast<quint8>(bytes.at(i)));
    }
    return text;
}
