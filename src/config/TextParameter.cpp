#include "TextParameter.h"

#include "ParamError.h"
#include "link/Commands.h"

TextParameter::TextParameter(
    ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store, QString Section, QString Key)
    : WireParameter(registry, SetCode, GetCode, Store, std::move(Section), std::move(Key))
{
    // Loaded here rather than in WireParameter: a base constructor cannot reach the
    // loading of the class being built.
    LoadFromStore();
}

void TextParameter::Decode(const QByteArray &reply)
{
    Value = reply;
}

QByteArray TextParameter::Encode() const
{
    if (Value.size() > MaxLength)
        throw ParamError(QStringLiteral("текст длиной %1 байт, допустимо не более %2").arg(Value.size()).arg(MaxLength));
    // A zero byte is kept as the terminal sent it and stored as it was, but a
    // text with one is never sent back.
    if (Value.contains('\0'))
        throw ParamError(QStringLiteral("символ с кодом 0 (NUL) нельзя передать в терминал"));
    return Commands::writeParam(SetCode, Value);
}

QByteArray TextParameter::BytesToDottedQuad(const QByteArray &bytes)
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
