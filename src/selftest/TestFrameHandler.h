#pragma once

#include "LongTimeText.h"
#include "TestVerdict.h"

#include <QByteArray>

#include <QList>
#include <QString>

#include <functional>

class ResultLine;
class TestOutput;

// Turns the terminal's self-test frames into result lines with the verdicts
// they state. It runs inside the receiver, so it never waits for anyone: the
// end of the terminal's tests is handed on through postTestFinished, which
// must only post.
class TestFrameHandler
{
public:
    static constexpr int GpsBlockSize = 31;

    explicit TestFrameHandler(TestOutput &output);

    void handleTestFrame(const QByteArray &payload);
    void showGpsBlock(const QByteArray &payload);
    QString statusWord(quint8 status) const;

    std::function<void()> postTestFinished;
    TimeSource now = &QTime::currentTime;

private:
    // The label and the status word, which judges item when it is "ОК" or "Ошибка".
    ResultLine statusLine(const QString &label, quint8 status, TestVerdict::Item item) const;
    void showGsm(const QString &label, const QByteArray &payload, quint8 textStatus, TestVerdict::Item item);
    void showBits(quint8 flags, const QList<std::pair<quint8, ResultLine>> &lines);

    TestOutput &m_output;
};
