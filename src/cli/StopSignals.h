#pragma once

#include <QString>

class QCoreApplication;
class Pump;

// SIGINT (Ctrl+C) and SIGTERM for the tool. The first asks the running
// command to stop at its next safe point: the handler only writes a byte to a
// pipe, and the event loop wakes the command's wait. A second one, when the
// first went unheeded (a question waiting on the console) or the user will
// not wait, ends the tool at once, with the last report the command left.
// Either one ends a system call that is waiting (EINTR).
namespace StopSignals {
void install(QCoreApplication &app, Pump &pump);
// The first signal taken; 0 until then.
int received();
// The line a second signal prints before the tool ends.
void setLastWord(const QString &report);
} // namespace StopSignals
