#pragma once

#include "CellRef.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a reading, writing or parameter file action ended.
struct ConfigResult
{
    enum Outcome {
        Done,
        Stopped, // by the user, after the request in flight
        Failed,
        Unanswered, // a request got no valid answer (silence, a lost port): stopped there
        Cancelled, // the user declined before anything was sent
        NothingToSend, // a writing found no value read, loaded or typed
    };
    Outcome outcome = Done;
    QString error; // Failed: what to tell the user
    CellRef cell; // Failed on a cell's value: that cell; an empty row otherwise
    int done = 0; // reading and writing: values the terminal answered for
    int total = 0; // reading and writing: values the run was to move
    QStringList sent {}; // writing: the parameters the terminal took, in the order written

    // A writing that read its values back: how that ended (Done: every value
    // kept; Failed: some not kept, named in error; Unanswered or Stopped: cut
    // short) and how many of how many values were read back.
    struct Check
    {
        Outcome outcome = Done;
        int done = 0;
        int total = 0;
    };
    std::optional<Check> check {}; // none: nothing was read back

    bool ok() const { return outcome == Done && (!check || check->outcome == Done); }
};
