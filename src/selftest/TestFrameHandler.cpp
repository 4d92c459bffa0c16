/*
 * Decodes self-test frames from the terminal into ResultLine entries for TestOutput. Byte 0 of a
 * payload gives the test kind and byte 1 its status, and later bytes depend on the kind. GPS
 * frames also carry a data block, GSM frames an error flag and text, and FLASH and SRAM frames a
 * bit field. A run-finished frame only triggers postTestFinished.
 */
#include "TestFrameHandler.h"

#include "GeneralFloatText.h"
#include "ResultLine.h"
#include "SelfTestLog.h"
#include "TestOutput.h"

#include "config/IdentityText.h"
#include "config/Win1251.h"
#include "link/Commands.h"

#include <QtEndian>

#include <bit>

namespace {
const QString GpsLabel = QStringLiteral("[GPS] ");
const QString GsmLabel = QStringLiteral("[GSM] ");
const QString FlashLabel = QStringLiteral("[FLASH] ");
const QString SramLabel = QStringLiteral("[SRAM] ");

// Knots to km/h, kept in extended precision like the product.
constexpr long double KmhPerKnot = 1.852L;
// GPS data with an earlier year is judged invalid.
constexpr quint16 FirstValidYear = 2009;

// Readers do no size checks of their own; each caller checks the payload length first.
quint8 byteAt(const QByteArray &payload, qsizetype offset)
{
    return static_cast<quint8>(payload.at(offset));
}

quint16 wordAt(const QByteArray &payload, qsizetype offset)
{
    // Reads two bytes at offset as a little-endian unsigned 16-bit value.
    return qFromLittleEndian<quint16>(payload.constData() + offset);
}

long double floatAt(const QByteArray &payload, qsizetype offset)
{
    // The four little-endian bytes are reinterpreted as a float and then widened to long double.
    return std::bit_cast<float>(qFromLittleEndian<quint32>(payload.constData() + offset));
}
} // namespace

TestFrameHandler::TestFrameHandler(TestOutput &output)
    : m_output(output)
{
}

QString TestFrameHandler::statusWord(quint8 status) const
{
    switch (status) {
    case Commands::testOk:
        return QStringLiteral("ОК");
    case Commands::testInfo:
        return QStringLiteral("Информация");
    case Commands::testWarning:
        return QStringLiteral("Внимание");
    case Commands::testError:
        return QStringLiteral("Ошибка");
    case Commands::testData:
        return QStringLiteral("Получены данные");
    case Commands::testCcidText:
        return QStringLiteral("CCID");
    case Commands::testImeiText:
        return QStringLiteral("IMEI");
    case Commands::testStarted:
        return QStringLiteral("Тестирование запущено!");
    case Commands::testFinished:
        // The finished word carries the current time from now.
        return LongTimeText(now()) + QStringLiteral(" Тестирование окончено!");
    default:
        // An unknown status gives an empty word, so the line shows only its label.
        return {};
    }
}

ResultLine TestFrameHandler::statusLine(const QString &label, quint8 status, TestVerdict::Item item) const
{
    ResultLine line(label);
    // Only OK and error states judge the item; other statuses are plain text.
    if (status == Commands::testOk || status == Commands::testError)
        return line.add(statusWord(status), { item, status == Commands::testOk });
    return line.add(statusWord(status));
}

void TestFrameHandler::handleTestFrame(const QByteArray &payload)
{
    using Item = TestVerdict::Item;
    // Kind and status are both needed before any test can be told apart.
    if (payload.size() < 2) {
        qCDebug(lcSelfTest) << "test frame too short:" << payload.toHex(' ');
        return;
    }
    const quint8 kind = byteAt(payload, 0);
    const quint8 status = byteAt(payload, 1);
    switch (kind) {
    case Commands::testRun:
        // The operator's tests must not run inside the receiver: hand them on.
        if (status == Commands::testFinished && postTestFinished)
            postTestFinished();
        return;
    case Commands::testGps:
        m_output.appendLine(statusLine(GpsLabel, status, Item::Gps));
        showGpsBlock(payload);
        return;
    case Commands::testCcid:
        showGsm(QStringLiteral("CCID SIM карты:"), payload, Commands::testCcidText, Item::SimCard);
        return;
    case Commands::testImei:
        showGsm(QStringLiteral("IMEI:"), payload, Commands::testImeiText, Item::Imei);
        return;
    case Commands::testFlash:
        // A FLASH frame without its flag byte breaks out to the skipped-frame log.
        if (payload.size() < 3)
            break;
        m_output.appendLine(statusLine(FlashLabel, status, Item::Flash));
        showBits(byteAt(payload, 2),
            { { 0x01, ResultLine(FlashLabel + QStringLiteral("Отсутствует контрольная структура на FRAM")) },
                { 0x02, ResultLine(FlashLabel + QStringLiteral("Контрольная структура записана")) },
                { 0x04, ResultLine(FlashLabel + QStringLiteral("Память работает исправно")) },
                { 0x08,
                    ResultLine(FlashLabel)
                        .add(QStringLiteral("Ошибка"), { Item::Flash, false })
                        .add(QStringLiteral(" памяти.")) } });
        return;
    case Commands::testSram: {
        if (payload.size() < 3)
            break;
        // An OK status gets no line here, because the bank lines that follow report the good
        // result.
        if (status != Commands::testOk)
            m_output.appendLine(statusLine(SramLabel, status, Item::Sram));
        const auto bank = [](const QString &number, bool good) {
            return ResultLine(SramLabel + number)
                .add(good ? QStringLiteral("ОК") : QStringLiteral("ошибка"), { Item::Sram, good });
        };
        // The terminal's bank order: both good results first.
        showBits(byteAt(payload, 2),
            { { 0x01, bank(QStringLiteral("1 банк "), true) }, { 0x04, bank(QStringLiteral("2 банк "), true) },
                { 0x02, bank(QStringLiteral("1 банк "), false) }, { 0x08, bank(QStringLiteral("2 банк "), false) } });
        return;
    }
    default:
        break;
    }
    qCDebug(lcSelfTest) << "test frame skipped:" << payload.toHex(' ');
}

void TestFrameHandler::showGsm(const QString &label, const QByteArray &payload, quint8 textStatus, TestVerdict::Item item)
{
    const quint8 status = byteAt(payload, 1);
    // A frame without its error flag cannot report success.
    const bool failed = payload.size() < 3 || byteAt(payload, 2) != 0;
    ResultLine result = statusLine(GsmLabel, status, item);
    result.add(QStringLiteral(" ")).add(failed ? QStringLiteral("ОШИБКА") : QStringLiteral("ОК"), { item, !failed });
    m_output.appendLine(result);
    if (payload.size() < 3)
        return;
    const QString text = Win1251::decode(payload.mid(3));
    // Text appears only when the frame's status is the text status for this kind. A CCID text also
    // goes through decodeCcid.
    if (text.isEmpty() || status != textStatus)
        return;
    m_output.appendLine(ResultLine(GsmLabel + label + (textStatus == Commands::testCcidText ? decodeCcid(text) : text)));
}

void TestFrameHandler::showBits(quint8 flags, const QList<std::pair<quint8, ResultLine>> &lines)
{
    // Lines come out in list order, not bit order, so 0x05 shows bank 1 OK and then bank 2 OK.
    for (const auto &[bit, line] : lines) {
        if (flags & bit)
            m_output.appendLine(line);
    }
}

void TestFrameHandler::showGpsBlock(const QByteArray &payload)
{
    const auto line = [](const QString &text) { return ResultLine(GpsLabel + text); };
    // The block runs to offset 30, the satellite count. Shorter payloads show only the byte count.
    if (payload.size() < GpsBlockSize) {
        m_output.appendLine(line(QStringLiteral("Неполный блок данных (байт: %1 из %2)").arg(payload.size()).arg(GpsBlockSize)));
        return;
    }
    // Offsets: year at 2, five date and time bytes at 4 to 8, status character at 9. Latitude,
    // longitude, altitude, speed and course are floats at 10, 14, 18, 22 and 26.
    const quint16 year = wordAt(payload, 2);
    m_output.appendLine(line(QStringLiteral("Время и дата:%1 %2 %3 %4:%5:%6")
                                 .arg(year)
                                 .arg(byteAt(payload, 4))
                                 .arg(byteAt(payload, 5))
                                 .arg(byteAt(payload, 6))
                                 .arg(byteAt(payload, 7))
                                 .arg(byteAt(payload, 8))));
    m_output.appendLine(line(QStringLiteral("Широта:") + GeneralFloatText(floatAt(payload, 10))));
    m_output.appendLine(line(QStringLiteral("Долгота:") + GeneralFloatText(floatAt(payload, 14))));
    m_output.appendLine(line(QStringLiteral("Высота:") + GeneralFloatText(floatAt(payload, 18)) + QStringLiteral(" м.")));
    m_output.appendLine(line(QStringLiteral("Кол-во спутников:") + QString::number(byteAt(payload, 30))));
    // Speed comes in knots: 10 knots times 1.852 prints as "18.52" after GeneralFloatText trims
    // the zeros.
    m_output.appendLine(line(
        QStringLiteral("Скорость на земле:") + GeneralFloatText(floatAt(payload, 22) * KmhPerKnot) + QStringLiteral(" Км/ч.")));
    m_output.appendLine(line(QStringLiteral("Курс:") + GeneralFloatText(floatAt(payload, 26))));
    // Valid needs both a year of 2009 or later and an 'A' in byte 9.
    const bool valid = year >= FirstValidYear && payload.at(9) == 'A';
    m_output.appendLine(ResultLine(GpsLabel).add(
        valid ? QStringLiteral("Данные верны.") : QStringLiteral("Данные не верны."), { TestVerdict::Item::GpsData, valid }));
}
