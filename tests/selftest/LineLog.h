#pragma once

#include "selftest/ResultLine.h"
#include "selftest/TestOutput.h"

#include <QStringList>

// The results as lists, for comparing line by line and verdict by verdict.
class LineLog final : public TestOutput
{
public:
    void clearLines() override
    {
        lines.clear();
        verdicts.clear();
        ++clears;
    }
    void appendLine(const ResultLine &line) override
    {
        lines.append(line.text());
        verdicts += line.verdicts();
    }
    void runFinished() override { ++finishes; }

    // The verdicts as "item+" for a pass and "item-" for a failure, in order.
    QString verdictText() const
    {
        static const char *const names[]
            = { "gps", "gpsData", "simCard", "imei", "flash", "sram", "audio", "call", "relays", "adc" };
        QStringList out;
        for (const TestVerdict &v : verdicts)
            out << QString::fromLatin1(names[int(v.item)]) + (v.passed ? u'+' : u'-');
        return out.join(u' ');
    }

    QStringList lines;
    QList<TestVerdict> verdicts;
    int clears = 0;
    int finishes = 0;
};
