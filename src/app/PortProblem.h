#pragma once

#include <QString>

// Why a port did not open, in words a service engineer can act on.
namespace PortProblem {

enum class Kind { Busy, Missing, NoPermission, Other };

// Tells them apart from the port's name and the system's error text; Other
// is a failure the system names but none of the three explains.
Kind classify(const QString &portName, const QString &systemError);
// One or two sentences for the setup dialog and the port question; the
// system's own text in brackets, or as the reason itself for Other.
QString explain(const QString &portName, const QString &systemError);

} // namespace PortProblem
