#pragma once

#include "CellRef.h"

#include <QString>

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

    bool ok() const { return outcome == Done; }
};
