#include "ProfileProblem.h"

QString ProfileProblem::text() const
{
    // A file may hold the empty key too; it is named as written.
    const QString key = this->key.isEmpty() ? QStringLiteral("\"\"") : this->key;
    switch (kind) {
    case UnknownKey:
        return QStringLiteral("%1: unknown key").arg(key);
    case WrongType:
        return QStringLiteral("%1: expected %2, found %3").arg(key, allowed, value);
    case Missing:
        return QStringLiteral("%1: missing").arg(key);
    case NotEncodable:
        return QStringLiteral("%1: %2").arg(key, allowed);
    }
    return key;
}
