/*
 * Declares the 16-bit parameter. writeWord and setWord both keep the number as decimal text; only
 * writeWord also sends it through writeToTerminal.
 */
#pragma once

#include "WireParameter.h"

// An unsigned 16-bit number, little-endian on the wire.
class WordParameter : public WireParameter
{
public:
    WordParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr, QString section = {},
        QString key = {});

    void decode(const QByteArray &reply) override;
    QByteArray encode() const override;

    void writeWord(quint16 n) { writeToTerminal(QByteArray::number(n)); }
    void setWord(quint16 n) { setValue(QByteArray::number(n)); }
};
