/*
 * Builds the list of timed reports that one self-test run yields. Each test the mask selects adds
 * its duration to a running time, so every report's atMs is the sum of the durations up to and
 * including it. An SRAM report follows whenever FLASH or SRAM is selected, and the end report
 * always closes the list. Example: GPS and FLASH give 1500, 2300, 2700 (SRAM, half of 800) and
 * 3000 ms; an empty mask gives only the end report at 300 ms.
 */
#include "SimSelfTest.h"

#include "SimTerminal.h"

namespace {
QByteArray payload(quint8 kind, quint8 status, const QByteArray &data = {})
{
    QByteArray p;
    p.append(static_cast<char>(kind));
    p.append(static_cast<char>(status));
    p.append(data);
    return p;
}

// How long each test takes on the terminal, in milliseconds.
constexpr int GpsMs = 1500;
constexpr int GsmMs = 600;
constexpr int MemoryMs = 800;
constexpr int EndMs = 300;

// FLASH result flags: control structure written, memory works / memory error.
constexpr quint8 FlashGood = 0x02 | 0x04;
constexpr quint8 FlashBad = 0x08;
// SRAM result flags: bank 1 and bank 2 good / bad.
constexpr quint8 SramGood = 0x01 | 0x04;
constexpr quint8 SramBad = 0x02 | 0x08;
} // namespace

QList<SimSelfTest::Report> SimSelfTest::run(quint8 mask, const SimTerminal &terminal) const
{
    using namespace Commands;
    QList<Report> reports;
    int at = 0;
    auto fails = [this](TestKind k) { return (failing & k) != 0; };
    if (mask & testGps) {
        at += GpsMs;
        // The receiver's block is taken for the moment its report falls due.
        const QByteArray block = terminal.navReceiver().testBlock(terminal.utc().addMSecs(at));
        // A failing GPS test sends zeros of the block's size.
        reports.append({ at,
            payload(testGps, fails(testGps) ? testError : testData, fails(testGps) ? QByteArray(block.size(), 0) : block) });
    }
    if (mask & testCcid) {
        at += GsmMs;
        const QByteArray ccid = fails(testCcid) ? QByteArray() : terminal.parameters().value(ParamId::SimCcid);
        // The first data byte is 1 on failure and 0 otherwise; on failure no value follows it.
        reports.append({ at, payload(testCcid, testCcidText, QByteArray(1, fails(testCcid) ? 1 : 0) + ccid) });
    }
    if (mask & testImei) {
        at += GsmMs;
        const QByteArray imei = fails(testImei) ? QByteArray() : terminal.parameters().value(ParamId::Imei);
        reports.append({ at, payload(testImei, testImeiText, QByteArray(1, fails(testImei) ? 1 : 0) + imei) });
    }
    if (mask & testFlash) {
        at += MemoryMs;
        reports.append({ at,
            payload(testFlash, fails(testFlash) ? testError : testOk,
                QByteArray(1, char(fails(testFlash) ? FlashBad : FlashGood))) });
    }
    if (mask & (testFlash | testSram)) {
        at += MemoryMs / 2;
        reports.append({ at,
            payload(testSram, fails(testSram) ? testError : testOk, QByteArray(1, char(fails(testSram) ? SramBad : SramGood))) });
    }
    at += EndMs;
    reports.append({ at, payload(testRun, testFinished) });
    return reports;
}
