#pragma once

#include "SimFaults.h"
#include "SimParameters.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ConfigProfile;
class SimTerminal;
struct ParamDecl;

// A bench of terminals on one line, one after the other, each with an IMEI
// and a serial number of its own, for trying a batch without hardware:
//
// - the first is plugged in from the start;
// - a terminal leaves when asked for its IMEI twice in a row (a batch does
//   so while it waits for the terminal to go): the second read goes
//   unanswered; one that leaves mid-write goes at its n-th write request;
// - the next is plugged in by the first read of the hardware version (a
//   batch looking for a terminal) at least the gap after the last one left,
//   and answers it;
// - after the last one the line stays silent.
//
// Without terminals (the default) the simulated terminal is one terminal,
// always there.
class SimBench
{
public:
    struct Terminal
    {
        enum class Kind {
            Fresh, // the factory's values
            HoldsProfile, // the profile written already
            RefusesWrites, // negative replies to writes of the parameters named
            Forgets, // acknowledges writes of the parameters named, keeps the old values
            LeavesMidWrite, // goes away at its n-th write request
        };
        Kind kind = Kind::Fresh;
        QSet<quint8> parameters; // RefusesWrites, Forgets: by read code
        int writes = 0; // LeavesMidWrite
    };

    // "fresh,set,forget:Speed,leave:2,refuse:APN+Speed": one item a terminal.
    // Nothing, with the reason in error, for a list that says something else.
    static std::optional<QList<Terminal>> parse(const QString &list, QString *error);
    // A parameter that is written, by its name as the console's JSON has it
    // (Speed) or its number (25, 0x19); null for anything else.
    static const ParamDecl *writtenParameter(const QString &word);
    // The IMEI (Luhn check digit included) and serial number of terminal i.
    static QString imei(int i);
    static QString serialNumber(int i);

    // Puts the bench on the terminal, which then plays the first of them.
    // profile: what a terminal holding the profile holds; it must be given
    // when one does. The terminal's faults at this moment apply to them all.
    void setUp(SimTerminal &terminal, const QList<Terminal> &terminals, const ConfigProfile *profile, int gapMs);

    bool active() const { return !m_terminals.isEmpty(); }
    int count() const { return static_cast<int>(m_terminals.size()); }
    // The terminal plugged in; -1 when none is.
    int current() const { return m_current; }
    // What terminal i holds now.
    const SimParameters &parameters(int i, const SimTerminal &terminal) const;

    // Before the terminal takes a request: plugs in and unplugs by the rules
    // above; false when no terminal is there to take it.
    bool takes(const QByteArray &body, SimTerminal &terminal);

private:
    void plug(int i, SimTerminal &terminal);
    void unplug(SimTerminal &terminal);

    QList<Terminal> m_terminals;
    QList<SimParameters> m_held; // each terminal's values while it is not plugged in
    SimFaults m_baseFaults;
    int m_gapMs = 0;
    int m_current = -1;
    int m_next = 0;
    qint64 m_leftAt = 0;
    int m_writes = 0; // write requests the terminal plugged in has taken
    int m_lastCode = -1; // of its last request
};
