#include "FuelTable.h"

#include "CalibrationLog.h"

#include "link/Commands.h"
#include "link/Link.h"
#include "link/Pump.h"

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcCalibration, "taviron.calibration", QtWarningMsg)

namespace {
quint16 word(const QByteArray &b, int at)
{
    return static_cast<quint16>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}

constexpr int PointReplySize = 6;
constexpr int LevelReplyMinSize = 4;
} // namespace

FuelTable::FuelTable(Link &link)
    : m_link(link)
{
}

bool FuelTable::readCurrentValues()
{
    const QByteArray reply = m_link.Transact(Commands::readFuelLevel());
    if (reply.size() < LevelReplyMinSize)
        return false;
    CurrentFuel = word(reply, 0);
    CurrentAdc = word(reply, 2);
    return true;
}

bool FuelTable::readPoints()
{
    for (FuelPoint &p : Points)
        p.state = FuelPoint::NoPoint;
    m_readFailure = ReadFailure::None;
    m_readError.clear();
    m_readRefusals = 0;
    // Replies still on their way from an earlier exchange describe the table
    // as it was then.
    m_link.discardReplies();
    Known known {};
    for (int walkNo = 1; walkNo <= ReadWalks; ++walkNo) {
        switch (walk(known)) {
        case Walk::Complete: {
            Known table {};
            complete(known, &table);
            for (int i = 0; i < MaxPoints; ++i)
                if (table[i])
                    Points[i] = *table[i];
            return true;
        }
        case Walk::Silent:
            return fail(ReadFailure::Silent, QStringLiteral("Терминал не ответил на чтение таблицы."));
        case Walk::Refused:
            return fail(
                ReadFailure::Refused, QStringLiteral("Терминал отказал %1 раз: таблица не прочитана.").arg(m_readRefusals));
        case Walk::Broken:
            qCDebug(lcCalibration) << "fuel table walk" << walkNo << "missed a point; starting again from the first";
            break;
        }
    }
    fail(ReadFailure::Lost,
        QStringLiteral("Таблица не прочитана: ответы терминала терялись при каждом из %1 чтений с первой точки.").arg(ReadWalks));
    // The terminal answers, yet the line loses its replies: worth a trace
    // beyond the message the caller shows.
    qCWarning(lcCalibration).noquote() << m_readError;
    return false;
}

bool FuelTable::fail(ReadFailure failure, const QString &error)
{
    m_readFailure = failure;
    m_readError = error;
    return false;
}

FuelTable::Walk FuelTable::unanswered(bool first)
{
    // Past the first request a reply that never came may have moved the
    // terminal on: only a new walk can tell.
    const Link::TransactionReport &report = m_link.lastTransaction();
    if (!first)
        return Walk::Broken;
    if (report.refused()) {
        m_readRefusals = report.negative;
        return Walk::Refused;
    }
    return report.negative == 0 && report.stale == 0 ? Walk::Silent : Walk::Broken;
}

FuelTable::Walk FuelTable::walk(Known &known)
{
    int last = -1; // index of the last point this walk took
    bool lost = false; // a reply past the first went missing or came broken
    for (int j = 0; j < MaxPoints; ++j) {
        const bool first = j == 0;
        // The first request restarts the terminal's walk through its table
        // at point 0; every further one asks for the point after the last.
        // A reply naming an earlier point (or, to the first request, any
        // other) answers an earlier request or an earlier run.
        const auto belongs = [first, last](const QByteArray &reply) {
            if (reply.size() != PointReplySize)
                return true; // broken: the walk sees it
            const int index = static_cast<quint8>(reply[5]);
            return first ? index == 0 : index > last;
        };
        const QByteArray reply = m_link.Transact(Commands::readFuelPoint(first), belongs);
        if (!m_link.lastTransaction().answered)
            return unanswered(first);
        // A "next" request sent again may have moved the terminal twice.
        lost = lost || (!first && m_link.lastTransaction().replyLost());
        if (reply.size() != PointReplySize) {
            qCDebug(lcCalibration) << "fuel point reply of" << reply.size() << "bytes";
            return Walk::Broken;
        }
        const quint8 state = static_cast<quint8>(reply[4]);
        const quint8 index = static_cast<quint8>(reply[5]);
        if (state == FuelPoint::NoPoint) {
            // Right after the points this walk took, with none lost on the
            // way: the end of the table, whether or not a point was marked last.
            if (!lost && index == j) {
                std::fill(known.begin() + j, known.end(), std::nullopt);
                return Walk::Complete;
            }
            return complete(known) ? Walk::Complete : Walk::Broken;
        }
        if (index >= MaxPoints) {
            qCDebug(lcCalibration) << "fuel point with index" << index;
            return Walk::Broken;
        }
        const FuelPoint point { word(reply, 0), word(reply, 2), state };
        const std::optional<FuelPoint> &before = known[index];
        if (before
            && (before->litresHundredths != point.litresHundredths || before->adc != point.adc || before->state != point.state)) {
            known = {};
            return Walk::Broken;
        }
        known[index] = point;
        last = index;
        // The gaps of earlier walks may be filled before this walk's end.
        if (complete(known))
            return Walk::Complete;
        if (state == FuelPoint::LastPoint || index == MaxPoints - 1)
            return Walk::Broken;
    }
    return complete(known) ? Walk::Complete : Walk::Broken;
}

bool FuelTable::complete(const Known &known, Known *table)
{
    // The table runs from the first point through the first one marked last
    // (or through the tenth), every point in between known.
    for (int i = 0; i < MaxPoints; ++i) {
        if (!known[i])
            return std::none_of(known.begin(), known.end(), [](const auto &p) { return p.has_value(); });
        if (table)
            (*table)[i] = known[i];
        if (known[i]->state == FuelPoint::LastPoint)
            return true;
    }
    return true;
}

QList<FuelPoint> FuelTable::tablePoints() const
{
    QList<FuelPoint> table;
    for (const FuelPoint &p : Points) {
        if (p.state == FuelPoint::NoPoint)
            break;
        table.append(p);
        if (p.state == FuelPoint::LastPoint)
            break;
    }
    return table;
}

quint8 FuelTable::writeFlag(int index, int count)
{
    if (index == 0)
        return FlagFirst;
    return index == count - 1 ? FlagLast : FlagMiddle;
}

std::optional<quint16> FuelTable::volumeToHundredths(double litres)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double hundredths = std::nearbyint(litres * 100.0);
    if (!std::isfinite(hundredths) || hundredths < 0 || hundredths > 65535)
        return std::nullopt;
    return static_cast<quint16>(hundredths);
}

QString FuelTable::writePoints(const QList<FuelRow> &rows)
{
    const int count = static_cast<int>(rows.size());
    QList<QByteArray> requests(count);
    QList<std::optional<FuelPoint>> sent(count);
    for (int i = 0; i < count; ++i) {
        const FuelRow &row = rows[i];
        if (!row.adc || !row.litres)
            continue;
        const std::optional<quint16> volume = volumeToHundredths(*row.litres);
        if (!volume)
            return QStringLiteral("Строка %1: объём %2 л нельзя записать в терминал, допустимо от 0 до 655.35 л.\n"
                                  "Таблица не записана.")
                .arg(i + 1)
                .arg(*row.litres, 0, 'f', 4);
        // Only the low 16 bits of the ADC value travel.
        const auto adc = static_cast<quint16>(*row.adc & 0xFFFF);
        requests[i] = Commands::writeFuelPoint(*volume, adc, writeFlag(i, count), static_cast<quint8>(i));
        sent[i] = FuelPoint { *volume, adc, 0 };
    }
    if (std::none_of(sent.begin(), sent.end(), [](const auto &p) { return p.has_value(); }))
        return {};

    for (int round = 1; round <= WriteRounds; ++round) {
        for (int i = count - 1; i >= 0; --i) {
            if (requests[i].isEmpty())
                continue;
            if (!writePoint(requests[i]))
                return QStringLiteral("Строка %1: терминал не принял точку после %2 попыток.\n"
                                      "Запись остановлена; строки ниже неё уже записаны в терминал.")
                    .arg(i + 1)
                    .arg(MaxWriteTries);
        }
        if (!readPoints())
            return QStringLiteral("Таблица записана, но прочитать её для проверки не удалось.\n") + readError();
        if (readBackMatches(sent))
            return {};
        qCWarning(lcCalibration) << "the table read back differs from the one written; writing it again";
    }
    return QStringLiteral("Таблица в терминале не совпадает с записанной и после %1 записей.\n"
                          "Прочитайте таблицу, чтобы увидеть, что в нём осталось.")
        .arg(WriteRounds);
}

bool FuelTable::readBackMatches(const QList<std::optional<FuelPoint>> &sent) const
{
    const QList<FuelPoint> table = tablePoints();
    qsizetype last = sent.size() - 1;
    while (last >= 0 && !sent[last])
        --last;
    if (table.size() != last + 1)
        return false;
    for (qsizetype i = 0; i <= last; ++i)
        if (sent[i] && (table[i].litresHundredths != sent[i]->litresHundredths || table[i].adc != sent[i]->adc))
            return false;
    return true;
}

bool FuelTable::writePoint(const QByteArray &request)
{
    for (int attempt = 1; attempt <= MaxWriteTries; ++attempt) {
        const QByteArray reply = m_link.Transact(request);
        if (!reply.isEmpty() && reply[0] == 0)
            return true;
        qCDebug(lcCalibration) << "fuel point refused, try" << attempt << "reply" << reply.toHex(' ');
        if (attempt < MaxWriteTries)
            m_link.pump().pause(RetryPauseMs);
    }
    qCWarning(lcCalibration) << "fuel point given up after" << MaxWriteTries << "tries:" << request.toHex(' ');
    return false;
}

void FuelTable::clear()
{
    for (FuelPoint &p : Points)
        p.state = FuelPoint::NoPoint;
    m_link.Transact(Commands::clearFuelTable());
}
