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
    // Which test a frame reports (payload byte 0).
    enum Kind : quint8 { Run = 0, Gps = 1, Ccid = 2, Imei = 4, Flash = 16, Sram = 32 };
    // Payload byte 1.
    enum Status : quint8 {
        Ok = 0,
        Info = 1,
        Warning = 2,
        Error = 3,
        DataReceived = 4,
        CcidText = 5,
        ImeiText = 6,
        Started = 241,
        Finished = 242,
    };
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
