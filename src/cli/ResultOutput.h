#pragma once

#include "settings/FileReplacement.h"

#include <QString>

#include <functional>
#include <optional>

class QTextStream;

// Where a command's result goes: stdout, or the file of -o. A regular file
// is prepared before anything is sent (a path that cannot be written is bad
// usage and costs no traffic) and replaced in one step only when the result
// is complete; on any failure it stays as it was. A device, a pipe or
// /dev/stdout is written as it is, never replaced by a file; a FIFO waits
// for its reader until a signal ends the wait.
class ResultOutput
{
public:
    // stopped: whether the user has asked the tool to stop, looked at before
    // a wait for a FIFO's reader begins (a signal that came earlier would
    // not end it).
    ResultOutput(const QString &fileName, QTextStream &out, std::function<bool()> stopped);

    // The text and a final newline. Raises CliError when it could not be
    // written whole.
    void write(const QString &text);

private:
    QString m_fileName;
    QTextStream &m_out;
    std::function<bool()> m_stopped;
    std::optional<FileReplacement> m_replacement; // for a regular file
};
