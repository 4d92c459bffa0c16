#pragma once

#include "WireParameter.h"

// A 32-bit IEEE-754 float. The float is what travels and what is stored;
// value() is only its text after a read.
class FloatParameter : public WireParameter
{
public:
    FloatParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr,
        QString section = {}, QString key = {});

    void saveToStore() override;
    void loadFromStore() override;
    void decode(const QByteArray &reply) override;
    QByteArray encode() const override;

    // One read.
    float readFloat();
    float floatValue() const { return m_float; }
    // Sent unless the terminal holds these very bytes; kept when answered.
    void writeFloat(float x);
    void setFloatValue(float x);

    // The four bytes a float travels as.
    static QByteArray payload(float x);
    // Decimal text with "." and up to 15 significant digits (55.123f gives
    // 55.1230010986328), as the settings file keeps it.
    static QString formatFloat(float x);
    // The shortest decimal text that reads back as the same float: 55.7522f
    // gives 55.7522, -37.1234f gives -37.1234. A double parsed from it and
    // narrowed to float is x again, so the console's JSON loses nothing.
    static QString shortestText(float x);

private:
    float m_float = 0.0f;
};
