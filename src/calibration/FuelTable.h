#pragma once

#include "FuelPoint.h"
#include "FuelRow.h"

#include <QByteArray>

#include <QList>
#include <QString>

#include <array>
#include <optional>

class Link;

// The fuel level sensor's calibration table in the terminal: reading it point
// by point, writing it back row by row, clearing it, and the sensor's live
// reading. No window: the sensors page and the command-line tool share it.
class FuelTable
{
public:
    static constexpr int MaxPoints = 10;
    // A point the terminal keeps refusing is given up after this many tries,
    // so a dead or confused terminal cannot hang the write for ever.
    static constexpr int MaxWriteTries = 20;
    static constexpr int RetryPauseMs = 50;
    // Walks through the terminal's table that one read may take: a reply lost
    // after the terminal moved its cursor on leaves a gap that only a walk
    // from the first point can fill. Each walk ends as soon as the gaps are
    // filled; with three replies in ten lost, eight walks leave a point
    // missing about once in a thousand reads.
    static constexpr int ReadWalks = 8;
    // Writes of the whole table until reading it back gives what was written:
    // a first row sent again starts a new table in the terminal.
    static constexpr int WriteRounds = 5;

    // Write flags of the point write command.
    static constexpr quint8 FlagLast = 0;
    static constexpr quint8 FlagMiddle = 1;
    static constexpr quint8 FlagFirst = 2;

    explicit FuelTable(Link &link);

    // The table as last read from the terminal.
    std::array<FuelPoint, MaxPoints> Points {};
    quint16 CurrentFuel = 0; // hundredths of a litre
    quint16 CurrentAdc = 0;

    // Asks for the sensor's present reading; a missing or short reply keeps
    // the previous values. True when the values were updated.
    bool readCurrentValues();

    // Why a reading did not give the whole table.
    enum class ReadFailure {
        None,
        Silent, // a walk's first request got no reply at all
        Refused, // a walk's first request got only negative replies
        Lost, // every walk lost or broke a reply on the way
    };

    // Asks the terminal for its points one request at a time and stores them
    // in Points by the index each reply names. A walk that ends at "no point"
    // without a reply lost on the way has read the whole table; one that
    // lost a reply and left a gap starts again from the first point, up to
    // ReadWalks walks. True when the whole table was read, otherwise
    // readFailure() and readError() say why and Points is empty.
    bool readPoints();
    ReadFailure readFailure() const { return m_readFailure; }
    QString readError() const { return m_readError; }
    // Negative replies to the first request of the walk that was refused.
    int readRefusals() const { return m_readRefusals; }

    // The points of Points that form the table: from entry 0 up to the first
    // empty entry, through an entry marked last, at most MaxPoints.
    QList<FuelPoint> tablePoints() const;

    // Writes the rows, last row first; rows with an empty cell are passed
    // over. Every volume is checked before anything is sent. The table is
    // then read back and written again while it differs, up to WriteRounds
    // writes. Returns an empty text on success, otherwise what stopped the
    // write.
    QString writePoints(const QList<FuelRow> &rows);

    // Empties the table in the terminal (its answer is not examined) and Points.
    void clear();

    // The write flag of row index among count rows.
    static quint8 writeFlag(int index, int count);
    // Litres as hundredths (halves to the even neighbour); nullopt when that
    // does not fit in 16 bits or is not a number.
    static std::optional<quint16> volumeToHundredths(double litres);

private:
    enum class Walk { Complete, Broken, Silent, Refused };
    using Known = std::array<std::optional<FuelPoint>, MaxPoints>;
    Walk walk(Known &known);
    Walk unanswered(bool first);
    bool fail(ReadFailure failure, const QString &error);
    static bool complete(const Known &known, Known *table = nullptr);
    bool writePoint(const QByteArray &request);
    // The rows as sent (by row index) against the table read back.
    bool readBackMatches(const QList<std::optional<FuelPoint>> &sent) const;

    Link &m_link;
    ReadFailure m_readFailure = ReadFailure::None;
    QString m_readError;
    int m_readRefusals = 0;
};
