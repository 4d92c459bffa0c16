#pragma once

#include "link/Commands.h"

#include <QByteArray>
#include <QList>

class SimTerminal;

// The terminal's own self-test: what it reports, and when, for a start
// request's mask.
class SimSelfTest
{
public:
    struct Report
    {
        int atMs; // after the start reply
        QByteArray payload; // kind, status, data
    };

    // The kinds that report a failure (a mask of Commands::TestKind values);
    // none by default.
    quint8 failing = 0;

    // The masks a start request may carry: the terminal's own tests only.
    static constexpr quint8 OwnTests
        = Commands::testGps | Commands::testCcid | Commands::testImei | Commands::testFlash | Commands::testSram;

    // The reports of one run, in order, ending with the run's end report.
    QList<Report> run(quint8 mask, const SimTerminal &terminal) const;
};
