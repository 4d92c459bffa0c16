#pragma once

#include "WorkMode.h"

#include <QByteArray>

#include <QList>
#include <QString>

#include <array>

// The command catalogue: the frame preambles and every code that passes between the program and the
// terminal, with a builder for each request body. No other file writes a
// command byte by hand.
namespace Commands {

// Every frame, either way, starts with the preamble of the framing in use:
// the terminal's program's, or its bootloader's.
constexpr int PreambleSize = 4;
constexpr std::array<quint8, PreambleSize> NormalPreamble { 0x0D, 0x0A, 0x2A, 0x3E };
constexpr std::array<quint8, PreambleSize> BootPreamble { 0xAA, 0x77, 0xAA, 0x77 };
const std::array<quint8, PreambleSize> &preambleBytes(bool bootloader);
QByteArray preamble(bool bootloader);

enum Code : quint8 {
    cmdLog = 0x00, // unasked: message number (16 bits), text
    cmdReadHardware = 0x01, // parameter 1, HardwareVersion: a read that changes nothing
    cmdReadFuelPoint = 0x14, // 14 01 k
    cmdReadFuelLevel = 0x21, // 21 01 (length byte without data)
    cmdReadRelays = 0x23, // 23 00
    cmdLogOutput = 0x7A, // 7A 01 x
    cmdStartTests = 0x7B, // 7B 01 mask
    cmdTestReport = 0x7C, // unasked: kind, status, data
    cmdReadFirmware = 0x7D, // parameter 125, FirmwareVersion
    cmdBootloader = 0x7E, // 7E 01 01
    cmdSetMode = 0x7F, // 7F 01 m
    cmdWriteFuelPoint = 0x93, // 93 06 fuel adc flag index
    cmdSetRelays = 0xA2, // A2 01 x
    cmdBootBlock = 0xF0, // F0 N bytes (bootloader framing)
    cmdBootImageDone = 0xF1,
    cmdBootLeave = 0xF2, // sent with SendFrame only
    cmdBootEnter = 0xF3,
    cmdNak = 0xFF, // negative reply, never sent by the program
};

// The terminal's own tests: each one's bit in the start request's mask is
// also the kind its reports carry (cmdTestReport, payload byte 0); kind 0
// reports on the run as a whole.
enum TestKind : quint8 {
    testRun = 0x00,
    testGps = 0x01,
    testCcid = 0x02,
    testImei = 0x04,
    testFlash = 0x10,
    testSram = 0x20, // runs with the FLASH test, or alone
};

// What a test report says (cmdTestReport, payload byte 1). The reply to
// cmdStartTests is testStarted too.
enum TestStatus : quint8 {
    testOk = 0,
    testInfo = 1,
    testWarning = 2,
    testError = 3,
    testData = 4, // the navigation receiver's data block follows
    testCcidText = 5,
    testImeiText = 6,
    testStarted = 0xF1,
    testFinished = 0xF2,
};

// Writing uses the reading code plus this (parameter n is written with n + 127);
// the parameters themselves are declared with the configuration.
constexpr quint8 WriteOffset = 127;

// The name of a code as the log shows it ("cmdSetMode", "cmdReadParam 8",
// "cmdWriteParam 8", ...).
QString name(quint8 code);

QByteArray readParam(quint8 number);
QByteArray writeParam(quint8 writeCode, const QByteArray &value);
QByteArray readFuelPoint(bool first);
QByteArray readFuelLevel();
QByteArray readRelays();
QByteArray logOutput(bool on);
QByteArray startTests(quint8 mask);
QByteArray bootloader();
QByteArray setMode(WorkMode mode);
QByteArray writeFuelPoint(quint16 fuelHundredths, quint16 adc, quint8 flag, quint8 index);
QByteArray clearFuelTable();
QByteArray setRelays(quint8 state);
QByteArray bootBlock(const QByteArray &bytes);
QByteArray bootImageDone();
QByteArray bootLeave();
QByteArray bootEnter();

} // namespace Commands
